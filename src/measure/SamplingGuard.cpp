#include "measure/SamplingGuard.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace galvo {
namespace {

// Locking everything, future mappings included, is safe only without a lock
// limit: under a limit a later allocation anywhere in the program (the
// window's painting during the run) would fail once the limit is reached.
bool MayLockAllMemory() {
  if (::geteuid() == 0) return true;
  rlimit limit{};
  return ::getrlimit(RLIMIT_MEMLOCK, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}

}  // namespace

TSamplingGuard::TSamplingGuard() {
  if (MayLockAllMemory()) locked_ = ::mlockall(MCL_CURRENT | MCL_FUTURE) == 0;

  // getpriority can answer -1 as a value; errno tells it from a failure.
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, 0);
  if (errno == 0) {
    const int raisedNice = std::max(nice - kPriorityRaise, -20);
    if (raisedNice < nice && ::setpriority(PRIO_PROCESS, 0, raisedNice) == 0) {
      previousNice_ = nice;
      raised_ = true;
    }
  }
}

TSamplingGuard::~TSamplingGuard() {
  // Lowering one's own priority back is always permitted.
  if (raised_) ::setpriority(PRIO_PROCESS, 0, previousNice_);
  if (locked_) ::munlockall();
}

}  // namespace galvo
