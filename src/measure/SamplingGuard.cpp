#include "measure/SamplingGuard.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>

namespace galvo {

TSamplingGuard::TSamplingGuard(std::span<const std::byte> runMemory) : memory_(runMemory) {
  // Within the lock limit of an ordinary user, or by privilege; a refusal
  // leaves the memory as it is, already resident.
  if (!memory_.empty()) locked_ = ::mlock(memory_.data(), memory_.size()) == 0;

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
  if (locked_) ::munlock(memory_.data(), memory_.size());
}

}  // namespace galvo
