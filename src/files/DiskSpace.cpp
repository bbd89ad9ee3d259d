/*
 * Asks the file system for its free bytes and compares them with what a write needs, letting an
 * unknown answer pass.
 */
#include "files/DiskSpace.h"

#include <system_error>

namespace galvo {

std::optional<std::uintmax_t> FreeSpace(const std::filesystem::path& dir) {
  std::error_code ec;
  const std::filesystem::space_info info = std::filesystem::space(dir.empty() ? std::filesystem::path(".") : dir, ec);
  // The library stores -1 in a field it cannot determine; unchecked, it would pass for an enormous
  // free space.
  if (ec || info.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
  return info.available;
}

bool LeavesRoomFor(std::optional<std::uintmax_t> free, std::uintmax_t needed) { return !free || needed <= *free; }

bool HasFreeSpace(const std::filesystem::path& dir, std::uintmax_t needed) {
  return LeavesRoomFor(FreeSpace(dir), needed);
}

}  // namespace galvo
