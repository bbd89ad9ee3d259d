#pragma once
// The owner names of the modules (and of each timer), kept where every
// process of the user on this machine sees them: one small text file in a
// private directory, read and changed under a file lock. Each line is
// "slot pid name"; a claim whose process no longer runs reads as free, so a
// program that crashed does not block the instrument.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace galvo {

class OwnerRegistry {
 public:
  // Names are kept in `directory`, made if missing. When it is not a private
  // directory of this user, the names stay within this object instead.
  explicit OwnerRegistry(std::filesystem::path directory);

  // The name a running process wrote for the slot; empty = free.
  std::string Get(std::string_view slot) const;
  // Writes this process's name for the slot; an empty name frees it.
  void Set(std::string_view slot, std::string_view name);

  // Empty while all is well; otherwise what went wrong, in words.
  const std::string& problem() const { return problem_; }

 private:
  std::filesystem::path directory_;
  bool shared_ = false;
  std::map<std::string, std::string, std::less<>> local_;
  std::string problem_;
};

// $XDG_RUNTIME_DIR/galvotrace, or /tmp/galvotrace-<uid> without it.
std::filesystem::path DefaultOwnerDirectory();

// The name as it may be kept: at most 255 characters, no line breaks or
// other control characters (they would break the file's lines).
std::string KeepableOwnerName(std::string_view name);

}  // namespace galvo
