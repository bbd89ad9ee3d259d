#include "core/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Whatever tells no size beforehand (a pipe, a device, a file of the
// process file system, which says 0) is read in blocks until its end.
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

// Failures name the file as the caller gave it, not the device it leads to.
IoStatus WriteInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                      const std::filesystem::path& file) {
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) return IoStatus::Failure(errno, file);
  if (int e = WriteAll(fd.get(), bytes)) return IoStatus::Failure(e, file);
  if (int e = fd.Close()) return IoStatus::Failure(e, file);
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
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    result.status = IoStatus::Failure(errno, file);
    return result;
  }
  struct stat st {};
  const bool sized = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  const int e = sized ? ReadKnownSize(fd.get(), std::min(static_cast<std::uintmax_t>(st.st_size),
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
  if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(target, bytes, file);

  std::string temp = target.string() + ".XXXXXX";
  FileDescriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return IoStatus::Failure(errno, file);
  auto fail = [&](int e) {
    ::unlink(temp.c_str());
    return IoStatus::Failure(e, file);
  };
  // The new file gets the old one's permissions, or the usual ones.
  const mode_t mode = exists ? (st.st_mode & 07777) : static_cast<mode_t>(0666 & ~[] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }());
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (int e = WriteAll(fd.get(), bytes)) return fail(e);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (int e = fd.Close()) return fail(e);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace galvo
