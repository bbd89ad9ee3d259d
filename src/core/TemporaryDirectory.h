#pragma once
// A directory of our own (mode 0700) that lives only while something is put
// together in it: the parts of a workbook, a data package before it is
// named. It is held locked while it lives and removed with everything in it
// at the end, unless it was renamed into place. A process killed meanwhile
// cannot remove it, so every new one first removes the directories of its
// kind (same stem) that this user owns and no living process holds locked.

#include <filesystem>
#include <optional>

#include "core/FileDescriptor.h"

namespace galvo {

class TTemporaryDirectory {
 public:
  // Named `stem` and six letters, as "/tmp/galvotrace-xlsx-" makes
  // "/tmp/galvotrace-xlsx-a8Kd0q". The stem's directory must exist.
  explicit TTemporaryDirectory(const std::filesystem::path& stem);
  ~TTemporaryDirectory();
  TTemporaryDirectory(const TTemporaryDirectory&) = delete;
  TTemporaryDirectory& operator=(const TTemporaryDirectory&) = delete;

  // Empty when none could be made; error() then says why (errno).
  const std::filesystem::path& path() const { return path_; }
  int error() const { return error_; }

  // Gives the directory the name `target` (a new name, or an empty
  // directory's); afterwards it is no longer removed. 0 or the errno.
  int RenameTo(const std::filesystem::path& target);

 private:
  std::filesystem::path path_;
  std::optional<FileDescriptor> lock_;  // held from the making to the end
  int error_ = 0;
};

}  // namespace galvo
