#pragma once
// The instrument's sense of time. For the program it is the machine's
// monotonic clock and a conversion takes its real time; for tests it is
// virtual: each conversion and each pause moves it on by exactly its length,
// so a 100 s run passes in the time the conversions take to compute.

#include <chrono>
#include <cstdint>
#include <functional>

namespace galvo {

enum class ClockKind { Real, Virtual };

class SimClock {
 public:
  // Called after every conversion of a virtual clock; a test uses it to make
  // a run fall behind its schedule (Advance) or to watch the conversions.
  using ConversionHook = std::function<void(SimClock&)>;

  SimClock(ClockKind kind, double conversionSeconds);

  ClockKind kind() const { return kind_; }
  // Seconds since the clock was made.
  double Seconds() const;
  // One conversion's time passes (a real clock waits for it without yielding).
  void Conversion();
  // A pause; a real clock sleeps and ends it on time.
  void Delay(double seconds);

  void SetConversionSeconds(double seconds);
  double conversionSeconds() const;
  // Virtual clock only; a real clock ignores them.
  void Advance(double seconds);
  void SetConversionHook(ConversionHook hook);

 private:
  ClockKind kind_;
  std::int64_t conversionNs_;
  std::int64_t virtualNs_ = 0;
  std::chrono::steady_clock::time_point epoch_;
  ConversionHook hook_;
};

}  // namespace galvo
