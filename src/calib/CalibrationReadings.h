#pragma once
// The reading series of both calibrations: a settling pause, then 2000
// conversions read in volts with a short pause after each.

#include "core/Real48.h"

namespace galvo {

class AdcLibrary;
class TimersLibrary;

inline constexpr int kCalibrationReadings = 2000;
inline constexpr double kReadingPauseMs = 0.1;
// The settling pauses before a series, in milliseconds.
inline constexpr double kPotentialSettlingMs = 100.0;
inline constexpr double kCurrentSettlingMs = 200.0;

// Waits `settlingMs`, then adds up the 2000 readings, the sum held as a
// 6-byte real after every addition (as the stored calibrations were made),
// and returns their mean, not yet corrected.
Extended MeanCalibrationReading(AdcLibrary& adc, TimersLibrary& timers, double settlingMs);

// The time the series waits in all, in milliseconds: what one Execute step
// costs at least.
constexpr double CalibrationSeriesWaitMs(double settlingMs) {
  return settlingMs + kCalibrationReadings * kReadingPauseMs;
}

}  // namespace galvo
