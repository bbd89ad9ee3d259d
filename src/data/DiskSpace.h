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

// needed bytes fit into the free space of dir. When the free space cannot
// be obtained the answer is no, as if the drive were full.
bool HasFreeSpace(const std::filesystem::path& dir, std::uintmax_t needed);

}  // namespace galvo
