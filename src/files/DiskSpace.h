#pragma once
// Free space of the drive a file is to be written to, for the "Cannot
// write. Full disk." check the save and export commands make first.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace galvo {

// The bytes an ordinary user may still write on the file system holding
// dir (an empty path is the current directory); none when the system
// cannot tell.
std::optional<std::uintmax_t> FreeSpace(const std::filesystem::path& dir);

// Whether needed bytes may be written where the free space is `free`: no
// only when the system reports less. A free space the system cannot tell
// (a directory that does not exist, one that may not be searched) is no
// full disk: the write goes ahead and its own failure says, in the
// system's words, what is wrong.
bool LeavesRoomFor(std::optional<std::uintmax_t> free, std::uintmax_t needed);

// LeavesRoomFor(FreeSpace(dir), needed).
bool HasFreeSpace(const std::filesystem::path& dir, std::uintmax_t needed);

}  // namespace galvo
