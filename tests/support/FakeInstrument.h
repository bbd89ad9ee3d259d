#pragma once
// A scriptable stand-in for the four driver libraries: it records every call
// by name and answers from plain fields, so a test can check what the program
// asked, in which order, and what happens when a module refuses.

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"

namespace galvo::testing {

class FakeInstrument final : public AdcLibrary, public DacLibrary, public VornLibrary, public TimersLibrary {
 public:
  // --- answers
  bool adcReady = true, dacReady = true, vornReady = true, timersReady = true;
  std::string adcOwner, dacOwner, vornOwner;
  std::uint8_t freeTimer = 1;
  bool electrodes[5] = {false, false, true, true, true};  // index = count
  std::uint16_t rawCode = 32768;
  // When not empty, the raw codes of successive conversions, repeated.
  std::vector<std::uint16_t> rawCycle;
  double elapsedStep = 0.001;  // seconds the timer advances per TimersElapsed read
  double elapsed = 0.0;
  std::uint8_t adcRange = 3, vornRange = 5;
  double vornFullScale = 1e-5;
  std::string vornRangeName = "10 uA";  // what VornRangeNameFor answers
  // AdcReadVolts reads the last DAC output back: an ideal instrument on a
  // resistor that carries 1 V at the range's full-scale current.
  bool dacLoopback = false;

  // --- what was asked, in order
  std::vector<std::string> calls;
  std::vector<double> dacOutputs;

  Instrument Parts() { return {this, this, this, this}; }

  // AdcLibrary
  bool AdcIsReady() override { return Log("AdcIsReady"), adcReady; }
  std::string AdcGetName() override { return Log("AdcGetName"), "Fake ADC"; }
  void AdcSetOwner(const std::string& o) override { Log("AdcSetOwner:" + o), adcOwner = o; }
  std::string AdcGetOwner() override { return Log("AdcGetOwner"), adcOwner; }
  std::uint8_t AdcFirstInput() override { return 1; }
  std::uint8_t AdcLastInput() override { return 4; }
  std::string AdcInputName(std::uint8_t input) override { return "Input " + std::to_string(input); }
  std::uint8_t AdcFirstRange() override { return 0; }
  std::uint8_t AdcLastRange() override { return 5; }
  std::string AdcRangeName(std::uint16_t, std::uint8_t range) override { return "Range " + std::to_string(range); }
  std::string AdcRangeNameFor(std::uint8_t, double) override { return "Range " + std::to_string(adcRange); }
  double AdcRangeFullScale(std::uint16_t, std::uint8_t) override { return 2.0; }
  void AdcSelectRange(std::uint8_t, std::uint8_t range) override { Log("AdcSelectRange"), adcRange = range; }
  void AdcSelectRangeFor(std::uint8_t, double) override { Log("AdcSelectRangeFor"); }
  std::uint16_t AdcGetInput() override { return 2; }
  std::uint8_t AdcGetRange() override { return adcRange; }
  void AdcPrepare() override { Log("AdcPrepare"); }
  void AdcStartConversion() override { ++conversions; }
  std::uint16_t AdcReadRaw() override {
    const std::uint16_t code =
        rawCycle.empty() ? rawCode : rawCycle[static_cast<std::size_t>(conversions - 1) % rawCycle.size()];
    codeSum += code;
    ++codeCount;
    return code;
  }
  double AdcReadVolts() override {
    return dacLoopback && !dacOutputs.empty() ? dacOutputs.back() : AdcRawToVolts(rawCode);
  }
  // A run converts each point's mean once: what it read since the last
  // conversion to volts is that point's share.
  double AdcRawToVolts(double code) override {
    meansAsked.push_back(code);
    readSums.push_back({codeSum, codeCount});
    codeSum = codeCount = 0;
    return (code / 32768.0 - 1.0) * 2.0;
  }

  // DacLibrary
  bool DacIsReady() override { return Log("DacIsReady"), dacReady; }
  std::string DacGetName() override { return "Fake DAC"; }
  void DacSetOwner(const std::string& o) override { Log("DacSetOwner:" + o), dacOwner = o; }
  std::string DacGetOwner() override { return Log("DacGetOwner"), dacOwner; }
  void DacSelectRangeFor(double) override { Log("DacSelectRangeFor"); }
  std::uint8_t DacGetRange() override { return vornRange; }
  void DacSetOutput(double v) override { Log("DacSetOutput"), dacOutputs.push_back(v); }
  std::string DacRangeNameFor(double) override { return "+-2 V"; }

  // VornLibrary
  bool VornIsReady() override { return Log("VornIsReady"), vornReady; }
  std::string VornGetName() override { return "Fake VORN"; }
  void VornSetOwner(const std::string& o) override { Log("VornSetOwner:" + o), vornOwner = o; }
  std::string VornGetOwner() override { return Log("VornGetOwner"), vornOwner; }
  bool VornSupportsElectrodes(std::uint8_t n) override {
    Log("VornSupportsElectrodes");
    return n <= 4 && electrodes[n];
  }
  void VornSetElectrodes(std::uint8_t) override { Log("VornSetElectrodes"); }
  void VornSelectRangeFor(double) override { Log("VornSelectRangeFor"); }
  void VornSetRange(std::uint8_t r) override { Log("VornSetRange"), vornRange = r; }
  std::uint8_t VornGetRange() override { return vornRange; }
  double VornGetRangeFullScale() override { return vornFullScale; }
  std::string VornRangeNameFor(double) override { return vornRangeName; }
  std::uint8_t VornFirstRange() override { return 0; }
  std::uint8_t VornLastRange() override { return 7; }
  std::string VornRangeName(std::uint8_t r) override { return "Range " + std::to_string(r); }
  double VornRangeFullScale(std::uint8_t) override { return vornFullScale; }
  void VornZeroMode() override { Log("VornZeroMode"); }
  void VornMeasureMode() override { Log("VornMeasureMode"); }
  void VornEnable() override { Log("VornEnable"); }
  void VornDisable() override { Log("VornDisable"); }
  void VornReset() override { Log("VornReset"); }

  // TimersLibrary
  bool TimersIsReady() override { return Log("TimersIsReady"), timersReady; }
  std::string TimersGetName() override { return "Fake TIMERS"; }
  std::uint8_t TimersFindFree() override { return Log("TimersFindFree"), freeTimer; }
  void TimersSetOwner(std::uint8_t, const std::string& o) override { Log("TimersSetOwner:" + o); }
  void TimersSetSpan(std::uint8_t, double) override { Log("TimersSetSpan"); }
  void TimersReset(std::uint8_t) override { Log("TimersReset"), elapsed = 0; }
  void TimersStart(std::uint8_t) override { Log("TimersStart"); }
  double TimersElapsed(std::uint8_t) override { return elapsed += elapsedStep; }
  void TimersDelay(double) override { Log("TimersDelay"); }

  long conversions = 0;
  struct TCodeSum {
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
  };
  std::vector<double> meansAsked;  // every argument of AdcRawToVolts
  std::vector<TCodeSum> readSums;  // the codes read before each of them
  std::uint64_t codeSum = 0, codeCount = 0;

 private:
  void Log(std::string name) { calls.push_back(std::move(name)); }
};

}  // namespace galvo::testing
