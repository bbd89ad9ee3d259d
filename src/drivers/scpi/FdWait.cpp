#include "drivers/scpi/FdWait.h"

#include <poll.h>
#include <cerrno>

namespace galvo {

TFdWait WaitForFd(int fd, short events, const TDeadline& deadline) {
  pollfd entry{fd, events, 0};
  for (;;) {
    entry.revents = 0;
    const int n = ::poll(&entry, 1, deadline.RemainingMilliseconds());
    if (n > 0) return {WaitOutcome::Ready, entry.revents, 0};
    if (n < 0 && errno != EINTR) return {WaitOutcome::Failed, 0, errno};
    // A signal, or poll() woke a little early on a coarse clock: go on with
    // what is left, if anything.
    if (n == 0 && deadline.Passed()) return {WaitOutcome::TimedOut, 0, 0};
  }
}

bool IsTransientError(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace galvo
