#pragma once
// What the driver knows of each source-measure unit it drives: the command
// set it speaks, its source current ranges and voltage measure ranges, its
// largest compliance, the readings its buffer keeps and how long a reading
// takes. Taken from the instruments' manuals; a model the driver does not
// know by number gets its family's first member, the most limited one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace galvo {

enum class SmuFamily { K2400, B2900 };

struct TSmuModel {
  std::string name;  // "2400", "B2901A": for messages and module names
  SmuFamily family = SmuFamily::K2400;
  std::vector<double> currentRanges;  // amperes, smallest first
  std::vector<double> voltageRanges;  // volts, smallest first
  double maxCompliance = 21.0;        // volts
  int bufferReadings = 2500;
  double minNplc = 0.01;
  double maxNplc = 10.0;
  double minTimerSeconds = 1e-3;  // the shortest interval its timer takes
  // The most source levels its list takes: a fast run that follows a
  // programme sources one for each reading.
  int listLevels = 2500;
  // In such a run, the wait from each new level to its reading where the
  // source and the measurement are triggered apart (the B2900's acquire
  // delay); 0 where one cycle sets the level and then measures (the 2400).
  double listReadingDelay = 0.0;
};

// The most a DAC setpoint may be: an SMU sources up to 105 % of a range's
// full scale.
inline constexpr double kDacLimit = 1.05;

// The current a DAC setpoint sources on current range `range`: the volts,
// within +-kDacLimit, times the range's full scale. What DacSetOutput sends,
// and what a list of setpoints becomes.
double SourceAmperes(const TSmuModel& model, std::size_t range, double dacVolts);

// The family an *IDN? reply names, or nothing for an instrument neither
// command set fits.
std::optional<SmuFamily> FamilyFromIdentity(std::string_view idn);
// The model for the reply within the family (the family's base model when
// the reply names none the driver knows).
TSmuModel ModelFor(SmuFamily family, std::string_view idn);

// The power line period the timing assumes: 50 Hz, the longer of the two,
// so a period computed from it is never too short.
inline constexpr double kLineSeconds = 1.0 / 50.0;

// Seconds one reading takes with this integration and auto-zero, by the
// manual's timing of a source-delay-measure cycle with zero delays.
double ReadingSeconds(const TSmuModel& model, double nplc, bool autoZero);

// The integration for a reading every `period` seconds: the longest NPLC up
// to the model's maximum whose reading takes at most 40 % of the period,
// never below the model's minimum.
double NplcForPeriod(const TSmuModel& model, double period, bool autoZero);

// Smallest range covering +-value (the largest when none does); the index.
std::size_t RangeCovering(const std::vector<double>& ranges, double value);

// "10 uA", "200 mV": a full scale with its unit.
std::string RangeText(double value, const char* unit);

}  // namespace galvo
