#pragma once
// Whole-file reads and safe whole-file writes. Every failure comes back to
// the caller with the system's error code and text; nothing here stops the
// program or shows anything.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace galvo {

struct IoStatus {
  int code = 0;      // errno value; 0 = success
  std::string text;  // the system's text for it, with the file named

  bool ok() const { return code == 0; }
  static IoStatus Failure(int code, const std::filesystem::path& file);
};

struct FileRead {
  IoStatus status;
  std::vector<std::uint8_t> bytes;
};

// Reads at most maxBytes from the start of a regular file, opened for reading
// only (so read-only files load) and without waiting: a directory gives
// EISDIR, a pipe, socket or device is refused (EINVAL, "not a regular
// file") before anything waits for a writer or reads for ever.
FileRead ReadFilePrefix(const std::filesystem::path& file,
                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Replaces the file with exactly these bytes. A regular file (or a new one) is
// written to an unnamed file in the same directory, flushed to disk, and
// named only to be renamed over the target, so a failure never leaves a
// half-written file in place of a good one and a process killed while it
// writes leaves no temporary file behind (a file system without unnamed
// files gets a named temporary file, removed on every failure seen). A file
// the user protected stays as it is (EACCES): one this user may not write,
// or one with no write permission at all, whoever the user. A symbolic link
// is followed and the file it names is replaced. A device is written in
// place; a pipe or socket is refused (EINVAL) and a directory gives EISDIR.
IoStatus WriteFileSafely(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// A regular file (not a directory) of this name exists.
bool RegularFileExists(const std::filesystem::path& file);

}  // namespace galvo
