#pragma once
// Waiting on one file descriptor with poll(), never past a deadline.

#include "drivers/scpi/Deadline.h"

namespace galvo {

enum class WaitOutcome { Ready, TimedOut, Failed };

struct TFdWait {
  WaitOutcome outcome = WaitOutcome::TimedOut;
  short revents = 0;  // Ready: what poll() reported, POLLHUP and POLLERR too
  int error = 0;      // Failed: errno of poll()
};

// Waits until `events` (POLLIN, POLLOUT) or a hang-up or error is reported
// on `fd`, or the deadline passes. A passed deadline still looks once, so a
// time-out of 0 sees what is there already.
TFdWait WaitForFd(int fd, short events, const TDeadline& deadline);

// True for the errors that mean "not now" rather than "never".
bool IsTransientError(int error);

}  // namespace galvo
