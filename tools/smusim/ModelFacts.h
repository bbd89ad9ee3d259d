#pragma once
// What differs from one simulated model to the next: its command set, how it
// identifies itself, its ranges and limits, and its timing.

#include <string>
#include <vector>

#include "SimOptions.h"

namespace galvo::smusim {

enum class Family { K2400, B2900 };

struct TModelFacts {
  Family family = Family::K2400;
  std::string identity;                 // the *IDN? answer
  std::vector<double> currentRanges;    // source ranges, A, ascending
  std::vector<double> voltageRanges;    // measure ranges, V, ascending
  double largestCurrent = 1.05;         // A, the most any level may be
  double largestCompliance = 210.0;     // V
  double smallestTriggerTimer = 0.001;  // s: the 2400's arm timer, the B2900's acquire timer
  double largestTriggerTimer = 99999.999;
  int largestCount = 2500;   // readings in one sweep (2400: arm x trigger), a B2900 layer's count
  int bufferPoints = 2500;   // the trace buffer's size
  int largestList = 2500;    // source levels in the list, in all
  int listPerCommand = 100;  // levels one :LIST:CURRent or :APPend takes
  int channels = 1;
  // The B2900's per-reading overhead beyond its integration time, s.
  double measureOverhead = 0.0;
};

TModelFacts FactsOf(Model model);

// The smallest range that holds |value| (the largest when none does).
double RangeFor(const std::vector<double>& ranges, double value);

}  // namespace galvo::smusim
