#include "ModelFacts.h"

#include <cmath>

namespace galvo::smusim {
namespace {

TModelFacts K2400Facts(std::string identity) {
  TModelFacts facts;
  facts.family = Family::K2400;
  facts.identity = std::move(identity);
  facts.currentRanges = {10e-6, 100e-6, 1e-3, 10e-3, 100e-3, 1.0};
  facts.voltageRanges = {0.2, 2.0, 20.0, 200.0};
  facts.largestCurrent = 1.05;
  facts.largestCompliance = 210.0;
  facts.smallestTriggerTimer = 0.001;
  facts.largestTriggerTimer = 99999.999;
  facts.largestCount = 2500;
  facts.bufferPoints = 2500;
  // Up to 100 levels a command, appended up to 2500 in all.
  facts.largestList = 2500;
  facts.listPerCommand = 100;
  return facts;
}

TModelFacts B2900Facts(std::string identity, double smallestCurrentRange, double smallestTimer, int channels) {
  TModelFacts facts;
  facts.family = Family::B2900;
  facts.identity = std::move(identity);
  // Decades from the smallest range up to 1 A.
  const int decades = static_cast<int>(std::lround(-std::log10(smallestCurrentRange)));
  for (int decade = decades; decade >= 0; --decade) facts.currentRanges.push_back(std::pow(10.0, -decade));
  facts.currentRanges.push_back(1.5);
  facts.currentRanges.push_back(3.0);
  facts.voltageRanges = {0.2, 2.0, 20.0, 200.0};
  facts.largestCurrent = 3.03;
  facts.largestCompliance = 210.0;
  facts.smallestTriggerTimer = smallestTimer;
  facts.largestTriggerTimer = 1e5;
  facts.largestCount = 100000;
  facts.bufferPoints = 100000;
  // The command reference: at most 2500 levels, in one command or appended.
  facts.largestList = 2500;
  facts.listPerCommand = 2500;
  facts.channels = channels;
  facts.measureOverhead = smallestTimer;
  return facts;
}

}  // namespace

TModelFacts FactsOf(Model model) {
  switch (model) {
    case Model::K2400:
      return K2400Facts("KEITHLEY INSTRUMENTS INC.,MODEL 2400,1234567,C30   Mar 17 2006 09:29:29/A02  /K/J");
    case Model::K2450In2400Mode:
      // *IDN? is a common command: the emulation answers it as the 2450 does.
      return K2400Facts("KEITHLEY INSTRUMENTS INC.,MODEL 2450,01234567,1.0.0i");
    case Model::B2901A: return B2900Facts("Keysight Technologies,B2901A,MY51140001,3.4.2011.5100", 100e-9, 20e-6, 1);
    case Model::B2902A: return B2900Facts("Keysight Technologies,B2902A,MY51140002,3.4.2011.5100", 100e-9, 20e-6, 2);
    case Model::B2911A: return B2900Facts("Keysight Technologies,B2911A,MY51140003,3.4.2011.5100", 10e-9, 10e-6, 1);
  }
  return K2400Facts("");
}

double RangeFor(const std::vector<double>& ranges, double value) {
  for (double range : ranges) {
    if (std::fabs(value) <= range * (1.0 + 1e-9)) return range;
  }
  return ranges.back();
}

}  // namespace galvo::smusim
