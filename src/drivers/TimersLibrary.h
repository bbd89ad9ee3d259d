#pragma once
// The TIMERS module's driver library: the sampling clock and pauses.

#include <cstdint>
#include <string>

namespace galvo {

class TimersLibrary {
 public:
  virtual ~TimersLibrary() = default;

  virtual bool TimersIsReady() = 0;
  virtual std::string TimersGetName() = 0;
  // A timer not in use; 0 = none free.
  virtual std::uint8_t TimersFindFree() = 0;
  virtual void TimersSetOwner(std::uint8_t timer, const std::string& owner) = 0;
  virtual void TimersSetSpan(std::uint8_t timer, double seconds) = 0;
  virtual void TimersReset(std::uint8_t timer) = 0;
  virtual void TimersStart(std::uint8_t timer) = 0;
  // Seconds since TimersStart; grows monotonically; read many times a sample.
  virtual double TimersElapsed(std::uint8_t timer) = 0;
  // Returns after the pause, in milliseconds.
  virtual void TimersDelay(double milliseconds) = 0;
};

}  // namespace galvo
