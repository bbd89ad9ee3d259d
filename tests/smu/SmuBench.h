#pragma once
// An SMU driver on a scripted link, with its owner names in a scratch
// directory, and the program's order of calls around a run.

#include <memory>
#include <string>

#include "conf/ProgramConf.h"
#include "drivers/smu/SmuInstrument.h"
#include "smu/FakeScpiLink.h"
#include "support/ScratchDirectory.h"

namespace galvo::smutest {

inline constexpr const char* kAddress = "tcp:192.0.2.7:5025";

struct SmuBench {
  test::ScratchDirectory dir;
  std::shared_ptr<Script> script = std::make_shared<Script>();

  std::unique_ptr<SmuInstrument> Make(const std::string& conf = "") const {
    const TProgramConf parsed =
        TProgramConf::Parse("smu.address = " + std::string(kAddress) + "\nsmu.reply_margin = 0.3\n" + conf);
    SmuInstrumentOptions o;
    o.settings = ReadSmuSettings(parsed);
    o.opener = OpenerFor(script);
    o.ownerDirectory = dir.path() / "owners";
    return std::make_unique<SmuInstrument>(std::move(o));
  }
};

// What the program does from the claim to the flowing current.
inline void PrepareCurrent(SmuInstrument& smu, double amperes, double volts = 2.0) {
  smu.VornSelectRangeFor(amperes / 2.0);
  smu.AdcSelectRangeFor(SmuInstrument::kInput, volts);
  smu.DacSetOutput(0.0);
  smu.VornReset();
  smu.VornZeroMode();
  smu.VornEnable();
  smu.VornMeasureMode();
  smu.VornSetElectrodes(3);
  smu.DacSetOutput(amperes / smu.VornGetRangeFullScale());
}

inline void Release(SmuInstrument& smu) {
  smu.DacSetOutput(0.0);
  smu.VornReset();
  smu.VornSetOwner("");
  smu.AdcSetOwner("");
  smu.DacSetOwner("");
  smu.TimersSetOwner(SmuInstrument::kTimer, "");
}

// "+1.000000E+00,+2.000000E-03,+4.813200E+04": one reading as the
// instrument writes it.
inline std::string ReadingText(double volts, double time, unsigned status) {
  char text[96];
  std::snprintf(text, sizeof text, "%+.6E,%+.6E,%+.6E", volts, time, static_cast<double>(status));
  return text;
}

}  // namespace galvo::smutest

namespace galvo::smutest {

struct RunResult {
  std::vector<TInstrumentReading> readings;
  ReadingStep last = ReadingStep::Waiting;
};

// Takes the run's points as the run loop does (up to the programme's end,
// where it comes first), the window having its turn every 50 ms; gives up
// (a hang) after `bound` seconds.
inline RunResult TakePoints(SmuInstrument& smu, const TRunPlan& plan, double bound = 30.0) {
  RunResult result;
  const auto started = std::chrono::steady_clock::now();
  while (static_cast<int>(result.readings.size()) < plan.Readings()) {
    TInstrumentReading r;
    result.last = smu.NextReading(smu.RunElapsed() + 0.05, r);
    if (result.last == ReadingStep::Reading) result.readings.push_back(r);
    if (result.last == ReadingStep::Failed) break;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > bound) break;
  }
  return result;
}

inline TRunPlan Plan(double period, int lastPoint, bool buffered, double current = 1e-3) {
  TRunPlan plan;
  plan.period = period;
  plan.lastPoint = lastPoint;
  plan.buffered = buffered;
  plan.current = current;
  plan.potentialSpan = 2.0;
  return plan;
}

}  // namespace galvo::smutest
