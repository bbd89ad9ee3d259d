#pragma once
// A scriptable instrument that paces its own readings: it hands out the
// readings it is given, one per NextReading (after a number of Waiting
// answers), and can refuse the plan, fail at a chosen point and report
// errors at the end. Its clock is virtual: every call advances it.

#include <cstddef>
#include <string>
#include <vector>

#include "drivers/InstrumentAcquisition.h"

namespace galvo::testing {

class FakePacedInstrument final : public InstrumentAcquisition {
 public:
  // --- answers
  std::string refusal;
  bool startFails = false;
  std::vector<TInstrumentReading> readings;  // in order; the run asks for at most these
  int failAt = -1;                           // NextReading fails instead of handing out this reading
  int waitsPerReading = 0;                   // Waiting answers before each reading
  std::string problem = "no reply to :READ? within 2.5 s";
  std::string endReport;    // what EndRun reports
  bool switchedOff = true;  // what OutputSwitchedOff answers after EndRun
  double clockStep = 0.001;

  // --- what was asked: "RefusePlan", "StartRun", "EndRun", in order, into
  // `calls` and, when set, into `log` too (the modules' log, so the order of
  // both shows in one list)
  std::vector<std::string> calls;
  std::vector<std::string>* log = nullptr;
  TRunPlan refused{}, started{};
  int handedOut = 0;

  std::string RefusePlan(const TRunPlan& plan) override {
    Log("RefusePlan");
    refused = plan;
    return refusal;
  }
  bool StartRun(const TRunPlan& plan) override {
    Log("StartRun");
    started = plan;
    clock_ = 0;
    return !startFails;
  }
  ReadingStep NextReading(double, TInstrumentReading& reading) override {
    clock_ += clockStep;
    if (handedOut == failAt) return ReadingStep::Failed;
    if (waited_ < waitsPerReading) {
      ++waited_;
      return ReadingStep::Waiting;
    }
    waited_ = 0;
    if (static_cast<std::size_t>(handedOut) >= readings.size()) return ReadingStep::Failed;
    reading = readings[static_cast<std::size_t>(handedOut++)];
    return ReadingStep::Reading;
  }
  double RunElapsed() override { return clock_ += clockStep; }
  std::string EndRun() override {
    Log("EndRun");
    return endReport;
  }
  bool OutputSwitchedOff() override { return switchedOff; }
  std::string Problem() override { return problem; }
  std::string Identity() override { return ++identityAsked, "FAKE INSTRUMENTS,MODEL 1,0,1"; }
  std::string SelfTest() override { return ++selfTestAsked, "passed"; }
  int identityAsked = 0, selfTestAsked = 0;

 private:
  void Log(const char* call) {
    calls.emplace_back(call);
    if (log) log->emplace_back(call);
  }
  double clock_ = 0;
  int waited_ = 0;
};

}  // namespace galvo::testing
