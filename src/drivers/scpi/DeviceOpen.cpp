#include "drivers/scpi/DeviceOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>

#include "core/FileDescriptor.h"

namespace galvo {

namespace {

std::string Why(int error) {
  switch (error) {
    case EBUSY: return "it is busy (another program has it open)";
    case EACCES: return "no permission (is the user in the group that owns it?)";
    default: return std::strerror(error);
  }
}

}  // namespace

TOpenedDevice OpenDevice(const std::string& path, const char* what) {
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  const std::string prefix = std::string("Cannot open the ") + what + " " + path + ": ";
  if (fd.get() < 0) return {-1, prefix + Why(errno) + "."};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return {-1, prefix + std::strerror(errno) + "."};
  // A regular file would read as a reply that never changes.
  if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) return {-1, prefix + "it is not a device."};
  return {fd.Release(), {}};
}

}  // namespace galvo
