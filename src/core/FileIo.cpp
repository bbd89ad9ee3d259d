#include "core/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "core/FileDescriptor.h"

namespace galvo {
namespace {

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// A regular file is read in one read of the size it has (a file cut
// shorter meanwhile gives what is left; one grown meanwhile, the size it
// had). The buffer is taken at that size once.
int ReadKnownSize(int fd, std::uintmax_t size, FileBytes& bytes) {
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return 0;
}

// A regular file that tells no size beforehand (one of the process file
// system says 0) is read in blocks until its end.
int ReadToEnd(int fd, std::size_t maxBytes, FileBytes& bytes) {
  std::uint8_t buffer[65536];
  while (bytes.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return 0;
}

TIoStatus NotARegularFile(const std::filesystem::path& file) {
  return TIoStatus{EINVAL, file.string() + ": not a regular file"};
}

// What a file of this kind gives a reader or a writer that expects a
// regular file: a directory its own error, a pipe, socket or device a
// refusal in words.
TIoStatus KindProblem(const struct stat& st, const std::filesystem::path& file) {
  if (S_ISDIR(st.st_mode)) return TIoStatus::Failure(EISDIR, file);
  return NotARegularFile(file);
}

// Failures name the file as the caller gave it, not the device it leads to.
// Opened without waiting (a device may wait for a line or a peer), then
// written as usual.
TIoStatus WriteInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       const std::filesystem::path& file) {
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (fd.get() < 0) return TIoStatus::Failure(errno, file);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return TIoStatus::Failure(errno, file);
  if (int e = WriteAll(fd.get(), bytes)) return TIoStatus::Failure(e, file);
  if (int e = fd.Close()) return TIoStatus::Failure(e, file);
  return {};
}

// The rename would replace the file whatever its own permissions say (only
// the directory's count), so they are asked first: the user must be allowed
// to write the file, and someone must be: a file without any write bit is
// kept even from a user who may write everything.
int ReplaceRefusal(const std::filesystem::path& target, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// Temporary names end in this and six letters, so that the next write of
// the same file knows them from the user's own files beside it.
constexpr std::string_view kTemporaryMark = ".galvotrace-";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTemporaryLetters = 6;

std::string TemporaryName(const std::filesystem::path& target) {
  std::random_device random;
  std::string name = target.string();
  name += kTemporaryMark;
  for (std::size_t i = 0; i < kTemporaryLetters; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

bool IsTemporaryOf(std::string_view name, std::string_view target) {
  const std::size_t stem = target.size() + kTemporaryMark.size();
  if (name.size() != stem + kTemporaryLetters || !name.starts_with(target) ||
      name.substr(target.size(), kTemporaryMark.size()) != kTemporaryMark)
    return false;
  return name.substr(stem).find_first_not_of(kLetters) == std::string_view::npos;
}

// A temporary of this user's that no living writer holds locked was left
// by a writer killed between naming it and renaming it: removed. One still
// held belongs to a write going on now and is left to it.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  const std::string name = target.filename().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path temp = it->path();
    if (!IsTemporaryOf(temp.filename().string(), name)) continue;
    FileDescriptor fd(::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat held {};
    if (fd.get() < 0 || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Still the file just looked at (not one renamed away and another made).
    struct stat named {};
    if (::lstat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlink(temp.c_str());
  }
}

// Gives the unnamed file a name. Through /proc any user may; the direct way
// needs a privilege on older kernels.
int LinkUnnamedFileAs(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

// Gives the unnamed file a fresh temporary name beside the target.
int LinkUnnamedFile(int fd, const std::filesystem::path& target, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(target);
    if (int e = LinkUnnamedFileAs(fd, name); e != EEXIST) return e;
  }
  return EEXIST;
}

enum class Unnamed { Written, Unsupported };

// Writes the bytes into an unnamed file of the target's directory, which
// gets a name only when it is whole: a new file its own at once, an existing
// one a temporary name for the rename, held locked until the rename is done.
// Unsupported: the file system has no unnamed files.
Unnamed WriteThroughUnnamedFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, mode_t mode,
                                bool exists, const std::filesystem::path& file, TIoStatus& status) {
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  FileDescriptor fd(::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Unnamed::Unsupported;
    status = TIoStatus::Failure(errno, file);
    return Unnamed::Written;
  }
  auto fail = [&](int e) {
    status = TIoStatus::Failure(e, file);
    return Unnamed::Written;
  };
  if (::flock(fd.get(), LOCK_EX) != 0) return fail(errno);
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (int e = WriteAll(fd.get(), bytes)) return fail(e);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (!exists) {
    // Named at once by its own name: nothing is ever left under another.
    // Taken meanwhile (EEXIST), it is replaced as an existing file.
    const int e = LinkUnnamedFileAs(fd.get(), target.string());
    if (e == 0) {
      if (int c = fd.Close()) status = TIoStatus::Failure(c, file);
      return Unnamed::Written;
    }
    if (e == ENOENT || e == EPERM || e == EOPNOTSUPP) return Unnamed::Unsupported;
    if (e != EEXIST) return fail(e);
  }
  std::string temp;
  if (int e = LinkUnnamedFile(fd.get(), target, temp)) {
    // Nothing to be named by: the written bytes go the other way.
    if (e == ENOENT || e == EPERM || e == EOPNOTSUPP) return Unnamed::Unsupported;
    return fail(e);
  }
  // Closed (a late write error stops the rename) but renamed still locked,
  // through a second descriptor: a killed writer's temporary is told from a
  // living one's by the lock alone.
  const FileDescriptor lock(::dup(fd.get()));
  int e = fd.Close();
  if (e == 0 && ::rename(temp.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    status = TIoStatus::Failure(e, file);
  }
  return Unnamed::Written;
}

// The way for file systems without unnamed files: a named temporary file,
// locked while it is written, removed on every failure this process sees.
TIoStatus WriteThroughNamedFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, mode_t mode,
                                const std::filesystem::path& file) {
  std::string temp;
  int opened = -1;
  for (int attempt = 0; attempt < 100 && opened < 0; ++attempt) {
    temp = TemporaryName(target);
    opened = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (opened < 0 && errno != EEXIST) break;
  }
  if (opened < 0) return TIoStatus::Failure(errno, file);
  FileDescriptor fd(opened);
  auto fail = [&](int e) {
    ::unlink(temp.c_str());
    return TIoStatus::Failure(e, file);
  };
  if (::flock(fd.get(), LOCK_EX) != 0) return fail(errno);
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (int e = WriteAll(fd.get(), bytes)) return fail(e);
  if (::fsync(fd.get()) != 0) return fail(errno);
  const FileDescriptor lock(::dup(fd.get()));  // held over the rename, as above
  if (int e = fd.Close()) return fail(e);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace

TIoStatus TIoStatus::Failure(int code, const std::filesystem::path& file) {
  return TIoStatus{code, file.string() + ": " + std::strerror(code)};
}

bool RegularFileExists(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileRead ReadFilePrefix(const std::filesystem::path& file, std::size_t maxBytes) {
  FileRead result;
  // Opening a pipe would wait for a writer and a device may never end: only
  // a regular file is read, asked before it is opened and again after (it
  // may have been swapped in between).
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    result.status = TIoStatus::Failure(errno, file);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.status = KindProblem(st, file);
    return result;
  }
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    result.status = TIoStatus::Failure(errno, file);
    return result;
  }
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    result.status = KindProblem(st, file);
    return result;
  }
  const int e =
      st.st_size > 0
          ? ReadKnownSize(fd.get(),
                          std::min(static_cast<std::uintmax_t>(st.st_size), static_cast<std::uintmax_t>(maxBytes)),
                          result.bytes)
          : ReadToEnd(fd.get(), maxBytes, result.bytes);
  if (e != 0) {
    result.status = TIoStatus::Failure(e, file);
    result.bytes.clear();
  }
  return result;
}

TIoStatus WriteFileSafely(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                          WriteTargets targets) {
  const TWriteTarget resolved = ResolveWriteTarget(file);
  if (!resolved.refusal.ok()) return resolved.refusal;
  const std::filesystem::path& target = resolved.file;
  struct stat st {};
  const bool exists = ::lstat(target.c_str(), &st) == 0;
  const bool device = exists && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
  if (device && targets == WriteTargets::kFilesAndDevices) return WriteInPlace(target, bytes, file);
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode) || target == file) return KindProblem(st, file);
    return TIoStatus{EINVAL, file.string() + ": not a regular file (it leads to " + target.string() + ")"};
  }
  if (exists) {
    if (int e = ReplaceRefusal(target, st)) return TIoStatus::Failure(e, file);
  }
  // The new file gets the old one's permissions, or the usual ones.
  const mode_t mode = exists ? static_cast<mode_t>(st.st_mode & 07777) : NewFileMode();
  RemoveStaleTemporaries(target);
  TIoStatus status;
  if (WriteThroughUnnamedFile(target, bytes, mode, exists, file, status) == Unnamed::Written) return status;
  return WriteThroughNamedFile(target, bytes, mode, file);
}

}  // namespace galvo
