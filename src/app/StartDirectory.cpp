#include "app/StartDirectory.h"

#include <system_error>

#include "core/WritePath.h"

namespace galvo {

std::optional<std::string> EnterStartDirectory(const std::filesystem::path& directory) {
  const TWriteTarget made = MakeWriteDirectory(directory);
  if (!made.refusal.ok()) return "cannot start in " + made.refusal.text;
  // The directory as walked, so no link is looked up a second time.
  std::error_code ec;
  std::filesystem::current_path(made.file, ec);
  if (ec) return "cannot start in " + directory.string() + ": " + ec.message();
  return std::nullopt;
}

}  // namespace galvo
