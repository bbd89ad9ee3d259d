#pragma once
// What stands in for masked interrupts while a run samples: for as long as
// the guard lives the program's memory is locked in (no page fault in the
// sampling loop) and the sampling thread runs at a modestly raised priority,
// each only where the system permits it to an ordinary user. Never a
// real-time scheduling class: a thread that spins for a whole run in one
// would starve the display server and the window would stop painting.

namespace galvo {

class TSamplingGuard {
 public:
  // Nice steps the sampling thread is raised by, where permitted.
  static constexpr int kPriorityRaise = 5;

  TSamplingGuard();
  ~TSamplingGuard();
  TSamplingGuard(const TSamplingGuard&) = delete;
  TSamplingGuard& operator=(const TSamplingGuard&) = delete;

  bool memoryLocked() const { return locked_; }
  bool priorityRaised() const { return raised_; }

 private:
  bool locked_ = false;
  bool raised_ = false;
  int previousNice_ = 0;
};

}  // namespace galvo
