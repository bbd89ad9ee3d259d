// The TIMERS module of the simulated instrument: four timers, each with an
// owner name of its own, counting on the instrument's clock.

#include "drivers/sim/Real48Rounding.h"
#include "drivers/sim/SimulatedInstrument.h"

namespace galvo {
namespace {

bool ValidTimer(unsigned timer) { return timer >= 1 && timer <= SimulatedInstrument::kTimerCount; }

}  // namespace

bool SimulatedInstrument::TimersIsReady() {
  RefreshIfChanged();
  return settings_.timersReady;
}

std::string SimulatedInstrument::TimersGetName() { return "Simulated TIMERS"; }

std::uint8_t SimulatedInstrument::TimersFindFree() {
  for (std::uint8_t t = 1; t <= kTimerCount; ++t)
    if (owners_.Get(kTimerSlots[t - 1]).empty()) return t;
  return 0;
}

void SimulatedInstrument::TimersSetOwner(std::uint8_t timer, const std::string& owner) {
  if (!ValidTimer(timer)) return;
  SetOwner(static_cast<std::uint8_t>(kTimer1 << (timer - 1)), kTimerSlots[timer - 1], owner);
}

// The simulated timers count in nanoseconds for any length of run, so there
// is nothing to prepare for the span.
void SimulatedInstrument::TimersSetSpan(std::uint8_t, double) {}

void SimulatedInstrument::TimersReset(std::uint8_t timer) {
  if (ValidTimer(timer)) timers_[timer - 1].running = false;
}

void SimulatedInstrument::TimersStart(std::uint8_t timer) {
  if (!ValidTimer(timer)) return;
  timers_[timer - 1].running = true;
  timers_[timer - 1].start = clock_.Seconds();
}

double SimulatedInstrument::TimersElapsed(std::uint8_t timer) {
  if (!ValidTimer(timer) || !timers_[timer - 1].running) return 0.0;
  return RoundDoubleToReal48(clock_.Seconds() - timers_[timer - 1].start);
}

void SimulatedInstrument::TimersDelay(double milliseconds) { clock_.Delay(milliseconds / 1000.0); }

}  // namespace galvo
