#include "core/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace galvo {
namespace {

// Closes a descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the error close gives (a late write error).
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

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

IoStatus NotARegularFile(const std::filesystem::path& file) {
  return IoStatus{EINVAL, file.string() + ": not a regular file"};
}

// What a file of this kind gives a reader or a writer that expects a
// regular file: a directory its own error, a pipe, socket or device a
// refusal in words.
IoStatus KindProblem(const struct stat& st, const std::filesystem::path& file) {
  if (S_ISDIR(st.st_mode)) return IoStatus::Failure(EISDIR, file);
  return NotARegularFile(file);
}

// Failures name the file as the caller gave it, not the device it leads to.
// Opened without waiting (a device may wait for a line or a peer), then
// written as usual.
IoStatus WriteInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                      const std::filesystem::path& file) {
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return IoStatus::Failure(errno, file);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return IoStatus::Failure(errno, file);
  if (int e = WriteAll(fd.get(), bytes)) return IoStatus::Failure(e, file);
  if (int e = fd.Close()) return IoStatus::Failure(e, file);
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

std::string TemporaryName(const std::filesystem::path& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = target.string() + '.';
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// Gives the unnamed file a fresh name beside the target. Through /proc any
// user may; the direct way needs a privilege on older kernels.
int LinkUnnamedFile(int fd, const std::filesystem::path& target, std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) continue;
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

enum class Unnamed { Written, Unsupported };

// Writes the bytes into an unnamed file of the target's directory, which
// gets a name only for the rename: a process killed while it writes leaves
// nothing behind. Unsupported: the file system has no unnamed files.
Unnamed WriteThroughUnnamedFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                mode_t mode, const std::filesystem::path& file, IoStatus& status) {
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  FileDescriptor fd(::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Unnamed::Unsupported;
    status = IoStatus::Failure(errno, file);
    return Unnamed::Written;
  }
  if (::fchmod(fd.get(), mode) != 0) {
    status = IoStatus::Failure(errno, file);
    return Unnamed::Written;
  }
  if (int e = WriteAll(fd.get(), bytes)) {
    status = IoStatus::Failure(e, file);
    return Unnamed::Written;
  }
  if (::fsync(fd.get()) != 0) {
    status = IoStatus::Failure(errno, file);
    return Unnamed::Written;
  }
  std::string temp;
  if (int e = LinkUnnamedFile(fd.get(), target, temp)) {
    // Nothing to be named by: the written bytes go the other way.
    if (e == ENOENT || e == EPERM || e == EOPNOTSUPP) return Unnamed::Unsupported;
    status = IoStatus::Failure(e, file);
    return Unnamed::Written;
  }
  int e = fd.Close();
  if (e == 0 && ::rename(temp.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    status = IoStatus::Failure(e, file);
  }
  return Unnamed::Written;
}

// The way for file systems without unnamed files: a named temporary file,
// removed on every failure this process sees.
IoStatus WriteThroughNamedFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                               mode_t mode, const std::filesystem::path& file) {
  std::string temp = target.string() + ".XXXXXX";
  FileDescriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return IoStatus::Failure(errno, file);
  auto fail = [&](int e) {
    ::unlink(temp.c_str());
    return IoStatus::Failure(e, file);
  };
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (int e = WriteAll(fd.get(), bytes)) return fail(e);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (int e = fd.Close()) return fail(e);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace

IoStatus IoStatus::Failure(int code, const std::filesystem::path& file) {
  return IoStatus{code, file.string() + ": " + std::strerror(code)};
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
    result.status = IoStatus::Failure(errno, file);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.status = KindProblem(st, file);
    return result;
  }
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    result.status = IoStatus::Failure(errno, file);
    return result;
  }
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    result.status = KindProblem(st, file);
    return result;
  }
  const int e = st.st_size > 0 ? ReadKnownSize(fd.get(), std::min(static_cast<std::uintmax_t>(st.st_size),
                                                                  static_cast<std::uintmax_t>(maxBytes)),
                                               result.bytes)
                               : ReadToEnd(fd.get(), maxBytes, result.bytes);
  if (e != 0) {
    result.status = IoStatus::Failure(e, file);
    result.bytes.clear();
  }
  return result;
}

IoStatus WriteFileSafely(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::filesystem::path target = file;
  std::error_code ec;
  if (std::filesystem::is_symlink(file, ec)) {
    auto resolved = std::filesystem::weakly_canonical(file, ec);
    if (!ec) target = resolved;
  }
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) return WriteInPlace(target, bytes, file);
  if (exists && !S_ISREG(st.st_mode)) return KindProblem(st, file);
  if (exists) {
    if (int e = ReplaceRefusal(target, st)) return IoStatus::Failure(e, file);
  }
  // The new file gets the old one's permissions, or the usual ones.
  const mode_t mode = exists ? static_cast<mode_t>(st.st_mode & 07777) : NewFileMode();
  IoStatus status;
  if (WriteThroughUnnamedFile(target, bytes, mode, file, status) == Unnamed::Written) return status;
  return WriteThroughNamedFile(target, bytes, mode, file);
}

}  // namespace galvo
