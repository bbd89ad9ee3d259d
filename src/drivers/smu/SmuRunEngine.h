#pragma once
// One run on a source-measure unit, once its current flows: the readings
// either paced by its own timer into its buffer and fetched when the run's
// time is over (the fast regime, a programme's currents sourced from its own
// list), or asked for one by one when each point is due. Never waits past the deadline it is given, and never spins: it
// sleeps, or waits on the link, until the sooner of the deadline and what
// it waits for.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "drivers/InstrumentAcquisition.h"
#include "drivers/smu/SmuDialect.h"
#include "drivers/smu/SmuLink.h"
#include "drivers/smu/SmuModel.h"
#include "drivers/smu/SmuReadings.h"

namespace galvo {

// The measuring conditions a plan asks for on this model, with
// `complianceVolts` the most the lab allows.
TSmuRunSettings SmuRunSettingsFor(const TSmuModel& model, const TRunPlan& plan, double complianceVolts);

// Why the model cannot make the run (empty when it can); `secondsPerByte`
// is the link's, for a run paced point by point. Limits that ask for more
// compliance than the lab allows are no refusal: the lab's is kept.
std::string RefuseSmuPlan(const TSmuModel& model, const TRunPlan& plan, double secondsPerByte);

class SmuRunEngine {
 public:
  SmuRunEngine(SmuLink& link, const SmuDialect& dialect, const TSmuModel& model, double complianceVolts);

  bool Start(const TRunPlan& plan);
  ReadingStep Next(double deadline, TInstrumentReading& reading);
  double Elapsed() const;
  std::string End();
  const std::string& problem() const { return problem_; }
  const TSmuRunSettings& settings() const { return settings_; }

 private:
  using Clock = std::chrono::steady_clock;

  // The buffered run's sweep, its list of levels in amperes where the plan
  // has setpoints; nothing (the run failed) when they do not fit the plan.
  std::optional<TSmuSweep> SweepFor(const TRunPlan& plan);
  ReadingStep NextPaced(double deadline, TInstrumentReading& reading);
  ReadingStep NextBuffered(double deadline, TInstrumentReading& reading);
  // Waits for the pending query's reply until the deadline: Reading when
  // `reply_` holds it.
  ReadingStep AwaitReply(double deadline);
  ReadingStep Hand(const TSmuReading& r, TInstrumentReading& reading);
  ReadingStep Fail(const std::string& why);
  void SleepUntil(double seconds) const;
  bool SendAll(const std::vector<std::string>& commands);

  SmuLink& link_;
  const SmuDialect& dialect_;
  const TSmuModel& model_;
  double complianceVolts_;
  TRunPlan plan_;
  TSmuRunSettings settings_;
  double readingSeconds_ = 0.0;
  Clock::time_point start_;
  bool started_ = false;
  bool failed_ = false;
  int next_ = 0;  // the point NextReading hands out next
  double firstTime_ = 0.0;
  // The query sent and not yet answered.
  std::string pendingQuery_;
  double replyDeadline_ = 0.0;
  double replyTimeout_ = 0.0;
  std::string reply_;
  std::vector<TSmuReading> buffer_;
  bool fetched_ = false;
  std::string problem_;
};

}  // namespace galvo
