#include "DataPackageWrite.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdint>
#include <span>
#include <system_error>
#include <utility>

#include "core/FileIo.h"
#include "core/TemporaryDirectory.h"

namespace galvo::convert {
namespace {

namespace fs = std::filesystem;

// Failures name the file under the package's own name, not the temporary
// one the package is put together under.
std::string WriteFiles(const fs::path& dir, const DataPackageFiles& files, const fs::path& named) {
  for (const auto& [name, bytes] :
       {std::pair{kDataPackageTable, &files.table}, {kDataPackageDescriptor, &files.descriptor}}) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const TIoStatus status = WriteFileSafely(dir / name, std::span<const std::uint8_t>(data, bytes->size()));
    if (!status.ok())
      return "cannot write " + (dir == named ? status.text : TIoStatus::Failure(status.code, named / name).text);
  }
  return {};
}

std::string CannotMake(const std::string& why) { return "cannot make the data package directory " + why; }

// A directory made by create_directories would get the usual permissions;
// the temporary one is private until it is renamed.
int GiveUsualMode(const fs::path& dir) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return ::chmod(dir.c_str(), static_cast<mode_t>(0777 & ~mask)) == 0 ? 0 : errno;
}

}  // namespace

std::string WriteDataPackageDirectory(const fs::path& output, const DataPackageFiles& files) {
  const TWriteTarget target = ResolveWriteTarget(output);
  if (!target.refusal.ok()) return "cannot write " + target.refusal.text;
  std::error_code ec;
  const fs::file_status status = fs::status(target.file, ec);
  if (fs::is_directory(status)) return WriteFiles(output, files, output);
  if (fs::exists(status)) return CannotMake(output.string() + ": a file of that name is in the way");
  if (target.file.has_parent_path()) {
    const TWriteTarget parent = MakeWriteDirectory(target.file.parent_path());
    if (!parent.refusal.ok()) return CannotMake(parent.refusal.text);
  }
  TTemporaryDirectory building(target.file.string() + ".galvotrace-");
  if (building.path().empty()) return CannotMake(TIoStatus::Failure(building.error(), output).text);
  if (std::string failed = WriteFiles(building.path(), files, output); !failed.empty()) return failed;
  if (const int e = GiveUsualMode(building.path())) return CannotMake(TIoStatus::Failure(e, output).text);
  const int e = building.RenameTo(target.file);
  // Made by someone else meanwhile: filled as an existing package.
  if ((e == EEXIST || e == ENOTEMPTY) && fs::is_directory(target.file, ec)) return WriteFiles(output, files, output);
  if (e != 0) return "cannot write " + TIoStatus::Failure(e, output).text;
  return {};
}

}  // namespace galvo::convert
