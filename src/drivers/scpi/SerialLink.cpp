#include "drivers/scpi/SerialLink.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <cerrno>
#include <cstring>
#include <utility>

#include "drivers/scpi/DeviceOpen.h"
#include "drivers/scpi/SerialRates.h"

namespace galvo {

TSerialLink::TSerialLink(std::string address, int fd, unsigned baud)
    : TStreamLink(std::move(address), fd), baud_(baud) {}

TSerialLink::~TSerialLink() { ::ioctl(Fd(), TIOCNXCL); }

std::string TSerialLink::EndOfStreamReason() const { return "the serial line hung up"; }

namespace {

// Every byte passes as it is: no line editing, no signals on ^C, no XON/XOFF
// taken out of a binary reply, no CR turned into LF either way.
bool MakeRaw(int fd, speed_t speed) {
  termios mode{};
  if (::tcgetattr(fd, &mode) != 0) return false;
  ::cfmakeraw(&mode);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  mode.c_cflag |= CS8 | CLOCAL | CREAD;
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  if (::cfsetispeed(&mode, speed) != 0 || ::cfsetospeed(&mode, speed) != 0) return false;
  return ::tcsetattr(fd, TCSANOW, &mode) == 0;
}

}  // namespace

TLinkOpening OpenSerialLink(const TScpiAddress& where, std::string address) {
  TOpenedDevice opened = OpenDevice(where.device, "serial line");
  if (opened.fd < 0) return {nullptr, std::move(opened.problem)};
  FileDescriptor fd(opened.fd);
  const std::string prefix = "Cannot use the serial line " + where.device + ": ";
  // One program at a time on the line: a second one would take half of
  // every reply.
  if (::ioctl(fd.get(), TIOCEXCL) != 0 && errno != ENOTTY) return {nullptr, prefix + std::strerror(errno) + "."};
  const std::optional<speed_t> speed = TermiosSpeed(where.baud);
  if (!speed) return {nullptr, prefix + std::to_string(where.baud) + " baud is not a standard rate."};
  if (!MakeRaw(fd.get(), *speed))
    return {nullptr, prefix + (errno == ENOTTY ? std::string("it is not a serial line") : std::strerror(errno)) + "."};
  // What the instrument sent before we came is no reply to us.
  ::tcflush(fd.get(), TCIOFLUSH);
  return {std::make_unique<TSerialLink>(std::move(address), fd.Release(), where.baud), {}};
}

}  // namespace galvo
