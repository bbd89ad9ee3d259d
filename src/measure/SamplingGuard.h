#pragma once
// What stands in for masked interrupts while a run samples: for as long as
// the guard lives the memory the run writes into (the point list's storage)
// is locked in, so no page of it is written out or faulted in while the loop
// samples, and the sampling thread runs at a modestly raised priority; each
// only where the system permits it to an ordinary user. Nothing else is
// locked: locking the whole program would pin every page it maps for the
// run (hundreds of megabytes with a desktop's libraries) and leave them
// resident afterwards. The storage is written through before the run, so
// without a lock no first touch faults either. Never a real-time scheduling
// class: a thread that spins for a whole run in one would starve the display
// server and the window would stop painting.

#include <cstddef>
#include <span>

namespace galvo {

class TSamplingGuard {
 public:
  // Nice steps the sampling thread is raised by, where permitted.
  static constexpr int kPriorityRaise = 5;

  explicit TSamplingGuard(std::span<const std::byte> runMemory);
  ~TSamplingGuard();
  TSamplingGuard(const TSamplingGuard&) = delete;
  TSamplingGuard& operator=(const TSamplingGuard&) = delete;

  bool memoryLocked() const { return locked_; }
  bool priorityRaised() const { return raised_; }

 private:
  std::span<const std::byte> memory_;
  bool locked_ = false;
  bool raised_ = false;
  int previousNice_ = 0;
};

}  // namespace galvo
