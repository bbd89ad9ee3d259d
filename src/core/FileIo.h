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
// only (so read-only files load).
FileRead ReadFilePrefix(const std::filesystem::path& file,
                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Replaces the file with exactly these bytes. A regular file (or a new one) is
// written to a temporary file in the same directory, flushed to disk and then
// renamed over the target, so a failure never leaves a half-written file in
// place of a good one. A symbolic link is followed and the file it names is
// replaced. A target that exists but is no regular file (a device) is written
// in place.
IoStatus WriteFileSafely(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// A regular file (not a directory) of this name exists.
bool RegularFileExists(const std::filesystem::path& file);

}  // namespace galvo
