#include "core/TemporaryDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace galvo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kNameLetters = 6;
// A sweep of another process may take a fresh directory between its making
// and its locking; a new name is tried then.
constexpr int kAttempts = 10;

bool IsOfStem(std::string_view name, std::string_view stem) {
  return name.size() == stem.size() + kNameLetters && name.starts_with(stem) &&
         name.substr(stem.size()).find_first_not_of(kLetters) == std::string_view::npos;
}

// The directory is still the one the descriptor holds (not removed and
// made anew under the same name).
bool StillNamed(const fs::path& directory, int fd) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::lstat(directory.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// A directory no living process holds locked was left by a killed one.
void RemoveStale(const fs::path& stem) {
  const fs::path parent = stem.has_parent_path() ? stem.parent_path() : ".";
  const std::string stemName = stem.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path left = it->path();
    if (!IsOfStem(left.filename().string(), stemName)) continue;
    const FileDescriptor fd(::open(left.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid()) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !StillNamed(left, fd.get())) continue;
    std::error_code removed;
    fs::remove_all(left, removed);
  }
}

}  // namespace

TTemporaryDirectory::TTemporaryDirectory(const fs::path& stem) {
  RemoveStale(stem);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string pattern = stem.string() + std::string(kNameLetters, 'X');
    if (::mkdtemp(pattern.data()) == nullptr) {
      error_ = errno;
      return;
    }
    const int fd = lock_.emplace(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)).get();
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(pattern, fd)) {
      path_ = pattern;
      return;
    }
    error_ = fd < 0 ? errno : EAGAIN;
    lock_.reset();
    if (fd < 0) ::rmdir(pattern.c_str());
  }
}

TTemporaryDirectory::~TTemporaryDirectory() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

int TTemporaryDirectory::RenameTo(const fs::path& target) {
  if (path_.empty()) return error_;
  if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
  path_.clear();
  return 0;
}

}  // namespace galvo
