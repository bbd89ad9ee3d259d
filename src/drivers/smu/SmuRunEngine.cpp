#include "drivers/smu/SmuRunEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace galvo {
namespace {

// A reading as it comes back: three fields of "+1.234567E+00," and a line end.
constexpr std::size_t kReadingBytes = 48;
// Beyond the query and reply on the line, what a PC and an instrument take
// to turn a query round.
constexpr double kTurnaroundSeconds = 2e-3;
// The instrument's last reading ends a little after its time.
constexpr double kSweepSlack = 20e-3;

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

double PacedSeconds(const TSmuModel& model, const TRunPlan& plan, double secondsPerByte) {
  const bool autoZero = plan.period >= 0.1;
  return ReadingSeconds(model, model.minNplc, autoZero) + secondsPerByte * (8 + kReadingBytes) + kTurnaroundSeconds;
}

std::optional<double> LimitCompliance(const TRunPlan& plan) {
  double largest = 0.0;
  bool any = false;
  for (const double limit : {plan.limitAbove, plan.limitBelow}) {
    if (!std::isfinite(limit)) continue;
    largest = std::max(largest, std::fabs(limit));
    any = true;
  }
  if (!any) return std::nullopt;
  return 1.05 * largest + 0.05;
}

// What a fast run that follows a programme cannot be: one the program
// would have to watch, or one whose list the instrument cannot take.
std::string RefuseList(const TSmuModel& model, const TRunPlan& plan) {
  const std::string who = "The " + model.name;
  if (plan.watchesPotential)
    return who +
           " paces the readings of a fast run itself and steps its current from a list made before the run, "
           "so no step can end when the potential passes its \"until\": a programme with \"until\" runs at a "
           "period of 10 ms or more.";
  if (plan.currentChanges && plan.levels.empty())
    return who +
           " sources a fast run's programme from a list, and this run came without the current of each "
           "reading: a current programme runs at a period of 10 ms or more.";
  if (plan.Readings() > model.listLevels)
    return who + " takes at most " + std::to_string(model.listLevels) +
           " levels in its source list, one for each reading of a fast run that follows a programme: at " +
           Num(plan.period * 1e3) + " ms a point, a programme or time axis of at most " +
           Num(plan.period * (model.listLevels - 1)) + " s fits (or a programme at a longer period).";
  return {};
}

double FastestBuffered(const TSmuModel& model, const TRunPlan& plan) {
  const double reading =
      ReadingSeconds(model, model.minNplc, false) + (plan.SourcesList() ? model.listReadingDelay : 0);
  return std::max(reading, model.minTimerSeconds);
}

}  // namespace

TSmuRunSettings SmuRunSettingsFor(const TSmuModel& model, const TRunPlan& plan, double complianceVolts) {
  TSmuRunSettings s;
  s.autoZero = !plan.buffered && plan.period >= 0.1;
  s.nplc = NplcForPeriod(model, plan.period, s.autoZero);
  s.compliance = std::min(LimitCompliance(plan).value_or(complianceVolts), complianceVolts);
  s.measureRange = model.voltageRanges[RangeCovering(model.voltageRanges, plan.potentialSpan)];
  return s;
}

std::string RefuseSmuPlan(const TSmuModel& model, const TRunPlan& plan, double secondsPerByte) {
  const std::string who = "The " + model.name;
  if (plan.lastPoint < 0 || !(plan.period > 0.0)) return who + " cannot make a run without points.";
  if (plan.buffered && (plan.currentChanges || plan.watchesPotential || plan.SourcesList())) {
    if (std::string refusal = RefuseList(model, plan); !refusal.empty()) return refusal;
  }
  const int readings = plan.Readings();
  if (plan.buffered && readings > model.bufferReadings)
    return who + " keeps at most " + std::to_string(model.bufferReadings) + " readings in its buffer: at " +
           Num(plan.period * 1e3) + " ms a point, a time axis of at most " +
           Num(plan.period * (model.bufferReadings - 1)) + " s fits.";
  const double fastest = plan.buffered ? FastestBuffered(model, plan) : PacedSeconds(model, plan, secondsPerByte);
  if (plan.period < fastest)
    return who + " takes " + Num(fastest * 1e3) + " ms a reading at its fastest" +
           (plan.buffered ? "" : ", with the query and its reply on the link") + ": a period of at least " +
           Num(fastest * 1e3) + " ms fits.";
  const double largest = model.currentRanges.back() * 1.05;
  if (std::max(std::fabs(plan.current), plan.largestCurrent) > largest)
    return who + " sources at most " + Num(largest) + " A: a current up to that fits.";
  if (const auto asked = LimitCompliance(plan); asked && *asked > model.maxCompliance)
    return who + " limits the voltage to at most " + Num(model.maxCompliance) + " V: potential limits within +-" +
           Num((model.maxCompliance - 0.05) / 1.05) + " V fit.";
  return {};
}

SmuRunEngine::SmuRunEngine(SmuLink& link, const SmuDialect& dialect, const TSmuModel& model, double complianceVolts)
    : link_(link), dialect_(dialect), model_(model), complianceVolts_(complianceVolts) {}

bool SmuRunEngine::SendAll(const std::vector<std::string>& commands) {
  for (const std::string& c : commands)
    if (!link_.Send(c)) return false;
  return true;
}

std::optional<TSmuSweep> SmuRunEngine::SweepFor(const TRunPlan& plan) {
  TSmuSweep sweep{plan.Readings(), plan.period, {}, 0.0};
  if (!plan.SourcesList()) return sweep;
  if (plan.setpoints.size() != plan.levels.size() || plan.currentRange >= model_.currentRanges.size()) {
    Fail("The " + model_.name + " was given no setpoint of its range for each reading of the programme.");
    return std::nullopt;
  }
  // Each setpoint sourced as DacSetOutput sources it on the run's range.
  sweep.levels.reserve(plan.setpoints.size());
  for (const double setpoint : plan.setpoints)
    sweep.levels.push_back(SourceAmperes(model_, plan.currentRange, setpoint));
  sweep.readingDelay = model_.listReadingDelay;
  return sweep;
}

bool SmuRunEngine::Start(const TRunPlan& plan) {
  plan_ = plan;
  settings_ = SmuRunSettingsFor(model_, plan, complianceVolts_);
  readingSeconds_ = ReadingSeconds(model_, settings_.nplc, settings_.autoZero);
  std::vector<std::string> commands = dialect_.RunSettings(settings_);
  std::string trigger;
  if (plan.buffered) {
    const std::optional<TSmuSweep> sweep = SweepFor(plan);
    if (!sweep) return false;
    readingSeconds_ += sweep->readingDelay;
    const auto arm = dialect_.StartBuffered(*sweep);
    commands.insert(commands.end(), arm.begin(), arm.end() - 1);
    trigger = arm.back();
  }
  if (!SendAll(commands)) {
    Fail(link_.problem());
    return false;
  }
  // The queue is read before the trigger: a sweeping 2400 answers nothing.
  if (const std::string errors = ReadErrorQueue(link_); !errors.empty()) {
    link_.Report("refused the run's settings: " + errors);
    Fail(link_.problem());
    return false;
  }
  if (!link_.Up()) {
    Fail(link_.problem());
    return false;
  }
  if (!trigger.empty() && !link_.Send(trigger)) {
    Fail(link_.problem());
    return false;
  }
  start_ = Clock::now();
  started_ = true;
  return true;
}

double SmuRunEngine::Elapsed() const {
  if (!started_) return 0.0;
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

void SmuRunEngine::SleepUntil(double seconds) const {
  const double wait = seconds - Elapsed();
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

ReadingStep SmuRunEngine::Fail(const std::string& why) {
  failed_ = true;
  problem_ = why;
  return ReadingStep::Failed;
}

ReadingStep SmuRunEngine::Next(double deadline, TInstrumentReading& reading) {
  if (failed_ || !started_) return ReadingStep::Failed;
  if (next_ >= plan_.Readings()) {
    // The list ends where the programme does: a run that goes on did not
    // end with it, and would wait for readings that never come.
    if (plan_.SourcesList()) {
      link_.Report("the run asked for more readings than its programme's " + std::to_string(plan_.Readings()) +
                   " levels.");
      return Fail(link_.problem());
    }
    SleepUntil(deadline);
    return ReadingStep::Waiting;
  }
  return plan_.buffered ? NextBuffered(deadline, reading) : NextPaced(deadline, reading);
}

ReadingStep SmuRunEngine::AwaitReply(double deadline) {
  const auto reply = link_.Poll(std::min(deadline, replyDeadline_) - Elapsed());
  if (reply) {
    reply_ = *reply;
    pendingQuery_.clear();
    return ReadingStep::Reading;
  }
  if (!link_.Up()) return Fail(link_.problem());
  if (Elapsed() >= replyDeadline_) {
    link_.Fail("no reply to " + pendingQuery_ + " within " + Num(replyTimeout_) + " s");
    return Fail(link_.problem());
  }
  return ReadingStep::Waiting;
}

ReadingStep SmuRunEngine::NextPaced(double deadline, TInstrumentReading& reading) {
  if (pendingQuery_.empty()) {
    const double due = next_ * plan_.period;
    SleepUntil(std::min(deadline, due));
    if (Elapsed() < due) return ReadingStep::Waiting;
    pendingQuery_ = dialect_.SpotQuery();
    if (!link_.Send(pendingQuery_)) return Fail(link_.problem());
    replyTimeout_ = link_.ReplyTimeout(readingSeconds_, kReadingBytes);
    replyDeadline_ = Elapsed() + replyTimeout_;
  }
  const std::string query = pendingQuery_;
  const ReadingStep step = AwaitReply(deadline);
  if (step != ReadingStep::Reading) return step;
  const auto readings = ParseReadings(reply_);
  if (!readings || readings->size() != 1) {
    link_.Fail("a damaged reply to " + query + ": \"" + reply_.substr(0, 80) + "\"");
    return Fail(link_.problem());
  }
  return Hand(readings->front(), reading);
}

ReadingStep SmuRunEngine::NextBuffered(double deadline, TInstrumentReading& reading) {
  if (!fetched_) {
    const double over = (plan_.Readings() - 1) * plan_.period + readingSeconds_ + kSweepSlack;
    if (pendingQuery_.empty()) {
      SleepUntil(std::min(deadline, over));
      if (Elapsed() < over) return ReadingStep::Waiting;
      pendingQuery_ = dialect_.FetchQuery();
      if (!link_.Send(pendingQuery_)) return Fail(link_.problem());
      const auto bytes = static_cast<std::size_t>(plan_.Readings()) * kReadingBytes;
      replyTimeout_ = link_.ReplyTimeout(0.0, bytes);
      replyDeadline_ = Elapsed() + replyTimeout_;
    }
    const std::string query = pendingQuery_;
    const ReadingStep step = AwaitReply(deadline);
    if (step != ReadingStep::Reading) return step;
    auto readings = ParseReadings(reply_);
    if (!readings) {
      link_.Fail("a damaged reply to " + query + " (" + std::to_string(reply_.size()) + " characters)");
      return Fail(link_.problem());
    }
    buffer_ = std::move(*readings);
    fetched_ = true;
  }
  if (static_cast<std::size_t>(next_) >= buffer_.size()) {
    link_.Report("its buffer held " + std::to_string(buffer_.size()) + " of the run's " +
                 std::to_string(plan_.Readings()) + " readings.");
    return Fail(link_.problem());
  }
  return Hand(buffer_[static_cast<std::size_t>(next_)], reading);
}

ReadingStep SmuRunEngine::Hand(const TSmuReading& r, TInstrumentReading& reading) {
  if (next_ == 0) firstTime_ = r.time;
  reading.volts = r.volts;
  reading.seconds = r.time - firstTime_;
  reading.compliance = dialect_.Compliance(r.status);
  ++next_;
  return ReadingStep::Reading;
}

std::string SmuRunEngine::End() {
  started_ = false;
  if (!link_.Up()) return {};
  // A reply still on its way belongs to no one now.
  link_.Discard();
  pendingQuery_.clear();
  if (!SendAll(dialect_.Stop())) return {};
  return ReadErrorQueue(link_);
}

}  // namespace galvo
