/*
 * Averages a series of converter readings after a settling pause. A pause follows the last reading
 * too, so settling for 100 ms gives 100 + 2000 * 0.1 = 300 ms of waiting.
 */
#include "calib/CalibrationReadings.h"

#include "drivers/AdcLibrary.h"
#include "drivers/TimersLibrary.h"

namespace galvo {

Extended MeanCalibrationReading(AdcLibrary& adc, TimersLibrary& timers, double settlingMs) {
  timers.TimersDelay(settlingMs);
  Extended sum = 0;
  for (int i = 0; i < kCalibrationReadings; ++i) {
    adc.AdcStartConversion();
    sum = RoundToReal48Saturating(sum + static_cast<Extended>(adc.AdcReadVolts()));
    timers.TimersDelay(kReadingPauseMs);
  }
  return sum / kCalibrationReadings;
}

}  // namespace galvo
