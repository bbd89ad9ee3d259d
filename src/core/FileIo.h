#pragma once
// Whole-file reads and safe whole-file writes. Every failure comes back to
// the caller with the system's error code and text; nothing here stops the
// program or shows anything.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/IoStatus.h"
#include "core/WritePath.h"

namespace galvo {

// New bytes of a read buffer are left unset, not cleared first: the read
// writes them at once.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};
using FileBytes = std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>>;

struct FileRead {
  TIoStatus status;
  FileBytes bytes;
};

// Reads at most maxBytes from the start of a regular file, opened for reading
// only (so read-only files load) and without waiting: a directory gives
// EISDIR, a pipe, socket or device is refused (EINVAL, "not a regular
// file") before anything waits for a writer or reads for ever. The file is
// read in one read of the size it has, or in blocks to its end when it tells
// none (a file of the process file system says 0).
FileRead ReadFilePrefix(const std::filesystem::path& file,
                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// What a write may replace besides a regular file (or a new one).
enum class WriteTargets {
  kFilesAndDevices,  // a device is written in place (an export to a printer port, the null device)
  kRegularFiles,     // a device is refused: a data file must be a file that keeps the bytes
};

// Replaces the file with exactly these bytes. A regular file (or a new one) is
// written to an unnamed file in the same directory, flushed to disk, and
// only then named: a new file directly by its own name, an existing one by a
// temporary name renamed over it. So a failure never leaves a half-written
// file in place of a good one, and a process killed at any moment leaves no
// temporary file that the next write of the same file does not remove: a
// temporary is held locked by its writer while it lives (a file system
// without unnamed files gets a named temporary file, removed on every
// failure seen, and locked the same way). A file the user protected stays as
// it is (EACCES): one this user may not write, or one with no write
// permission at all, whoever the user. A symbolic link is followed, as
// ResolveWriteTarget says, and the file it names is replaced. A device is
// written in place where `targets` allows it, and refused (EINVAL, "not a
// regular file") where not; a pipe or socket is refused (EINVAL) and a
// directory gives EISDIR.
TIoStatus WriteFileSafely(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                          WriteTargets targets = WriteTargets::kFilesAndDevices);

// A regular file (not a directory) of this name exists.
bool RegularFileExists(const std::filesystem::path& file);

}  // namespace galvo
