#include "drivers/sim/SimClock.h"

#include <cmath>
#include <thread>

namespace galvo {
namespace {

// Negative, NaN and absurd spans are no time at all; a span beyond a century
// is cut there, which no caller notices.
std::int64_t ToNanoseconds(double seconds) {
  constexpr double kLongest = 3.2e9;
  if (!(seconds > 0.0)) return 0;
  return static_cast<std::int64_t>(std::llround(std::fmin(seconds, kLongest) * 1e9));
}

}  // namespace

SimClock::SimClock(ClockKind kind, double conversionSeconds)
    : kind_(kind), conversionNs_(ToNanoseconds(conversionSeconds)), epoch_(std::chrono::steady_clock::now()) {}

double SimClock::Seconds() const {
  if (kind_ == ClockKind::Virtual) return static_cast<double>(virtualNs_) * 1e-9;
  const auto since = std::chrono::steady_clock::now() - epoch_;
  return std::chrono::duration<double>(since).count();
}

void SimClock::Conversion() {
  if (kind_ == ClockKind::Virtual) {
    virtualNs_ += conversionNs_;
    if (hook_) hook_(*this);
    return;
  }
  // A converter is busy for its conversion time; the caller polls it with
  // interrupts masked, so it waits here without giving the processor away.
  const auto done = std::chrono::steady_clock::now() + std::chrono::nanoseconds(conversionNs_);
  while (std::chrono::steady_clock::now() < done) {
  }
}

// A timer module's pause ends on time. A sleep ends late by the scheduler's
// latency (a tenth of a millisecond or more on a busy machine, as long as a
// calibration's pause between readings), so the last stretch is waited out
// on the clock.
void SimClock::Delay(double seconds) {
  const std::int64_t ns = ToNanoseconds(seconds);
  if (kind_ == ClockKind::Virtual) {
    virtualNs_ += ns;
    return;
  }
  constexpr std::chrono::nanoseconds kWaitedOut = std::chrono::milliseconds(2);
  const auto done = std::chrono::steady_clock::now() + std::chrono::nanoseconds(ns);
  if (std::chrono::nanoseconds(ns) > kWaitedOut) std::this_thread::sleep_until(done - kWaitedOut);
  while (std::chrono::steady_clock::now() < done) {
  }
}

void SimClock::Advance(double seconds) {
  if (kind_ == ClockKind::Virtual) virtualNs_ += ToNanoseconds(seconds);
}

void SimClock::SetConversionSeconds(double seconds) { conversionNs_ = ToNanoseconds(seconds); }

void SimClock::SetConversionHook(ConversionHook hook) { hook_ = std::move(hook); }

double SimClock::conversionSeconds() const { return static_cast<double>(conversionNs_) * 1e-9; }

}  // namespace galvo
