#pragma once
// A moment on the steady clock by which a call on a link must be over, and
// what is left of the time until then in the units poll() and the kernel's
// device time-outs take.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace galvo {

class TDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  // A negative or not-a-number time-out means "now"; a huge one is held to
  // a day, which no instrument reply needs and no clock arithmetic overflows.
  explicit TDeadline(double seconds) : when_(Clock::now() + Bounded(seconds)) {}

  Clock::time_point When() const { return when_; }
  bool Passed() const { return Clock::now() >= when_; }

  double Remaining() const {
    const std::chrono::duration<double> left = when_ - Clock::now();
    return std::max(left.count(), 0.0);
  }

  // Rounded up, so a wait of the result never returns before the deadline.
  int RemainingMilliseconds() const {
    const double ms = std::ceil(Remaining() * 1000.0);
    return static_cast<int>(std::min(ms, static_cast<double>(std::numeric_limits<int>::max())));
  }

 private:
  static Clock::duration Bounded(double seconds) {
    constexpr double kLongest = 86400.0;
    const double s = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, kLongest);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  }

  Clock::time_point when_;
};

}  // namespace galvo
