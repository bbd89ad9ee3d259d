#include "drivers/scpi/UsbtmcLink.h"

#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "drivers/scpi/DeviceOpen.h"

namespace galvo {

namespace {

// The driver refuses a shorter time-out; a read asked to take less than
// this on a kernel device takes up to this long.
constexpr std::uint32_t kShortestDriverTimeoutMs = 100;

// The driver's time-out is the caller's: a time-out, not a loss.
ssize_t TimeOutIsNotNow(ssize_t result) {
  if (result < 0 && errno == ETIMEDOUT) errno = EAGAIN;
  return result;
}

}  // namespace

TUsbtmcLink::TUsbtmcLink(std::string address, int fd, bool kernelDevice)
    : TStreamLink(std::move(address), fd), kernelDevice_(kernelDevice) {}

void TUsbtmcLink::HoldTo(const TDeadline& deadline) {
  const auto ms = static_cast<std::uint32_t>(
      std::max<int>(deadline.RemainingMilliseconds(), static_cast<int>(kShortestDriverTimeoutMs)));
  if (ms == timeoutMs_) return;
  // Without it the driver's own time-out (5 s by default) holds; a driver
  // too old for the call keeps that one.
  std::uint32_t value = ms;
  if (::ioctl(Fd(), USBTMC_IOCTL_SET_TIMEOUT, &value) == 0) timeoutMs_ = ms;
}

ssize_t TUsbtmcLink::ReadSome(char* data, std::size_t size, const TDeadline& deadline) {
  if (!kernelDevice_) return ::read(Fd(), data, size);
  HoldTo(deadline);
  return TimeOutIsNotNow(::read(Fd(), data, size));
}

ssize_t TUsbtmcLink::WriteSome(const char* data, std::size_t size, const TDeadline& deadline) {
  if (!kernelDevice_) return ::write(Fd(), data, size);
  HoldTo(deadline);
  return TimeOutIsNotNow(::write(Fd(), data, size));
}

TFdWait TUsbtmcLink::Wait(short events, const TDeadline& deadline) {
  if (!kernelDevice_) return TStreamLink::Wait(events, deadline);
  // Nothing arrives on a kernel device unless a read asks for it: "what has
  // arrived already" is what the buffer holds, and a passed deadline asks
  // for no more.
  if (deadline.Passed()) return {WaitOutcome::TimedOut, 0, 0};
  return {WaitOutcome::Ready, events, 0};
}

std::string TUsbtmcLink::EndOfStreamReason() const { return "the device closed its end"; }

void TUsbtmcLink::Discard() {
  TStreamLink::Discard();
  if (!kernelDevice_ || Lost()) return;
  // A late response waits in the instrument, not here: a device clear
  // empties its output queue so the next read gets the next response.
  if (::ioctl(Fd(), USBTMC_IOCTL_CLEAR) != 0 && (errno == ENODEV || errno == ESHUTDOWN))
    MarkLost(std::string("clear: ") + std::strerror(errno));
}

TLinkOpening OpenUsbtmcLink(const TScpiAddress& where, std::string address) {
  TOpenedDevice opened = OpenDevice(where.device, "USBTMC device");
  if (opened.fd < 0) return {nullptr, std::move(opened.problem)};
  FileDescriptor fd(opened.fd);
  std::uint32_t driverTimeout = 0;
  const bool kernelDevice = ::ioctl(fd.get(), USBTMC_IOCTL_GET_TIMEOUT, &driverTimeout) == 0;
  // The driver's reads and writes are bounded by its time-out, which is
  // set before each one; blocking calls are the ones it bounds.
  if (kernelDevice) {
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
      return {nullptr, "Cannot use the USBTMC device " + where.device + ": " + std::strerror(errno) + "."};
  }
  return {std::make_unique<TUsbtmcLink>(std::move(address), fd.Release(), kernelDevice), {}};
}

}  // namespace galvo
