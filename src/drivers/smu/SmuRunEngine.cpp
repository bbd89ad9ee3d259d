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
  const int readings = plan.lastPoint + 1;
  if (plan.buffered && readings > model.bufferReadings)
    return who + " keeps at most " + std::to_string(model.bufferReadings) + " readings in its buffer: at " +
           Num(plan.period * 1e3) + " ms a point, a time axis of at most " +
           Num(plan.period * (model.bufferReadings - 1)) + " s fits.";
  const double fastest = plan.buffered ? std::max(ReadingSeconds(model, model.minNplc, false), model.minTimerSeconds)
                                       : PacedSeconds(model, plan, secondsPerByte);
  if (plan.period < fastest)
    return who + " takes " + Num(fastest * 1e3) + " ms a reading at its fastest" +
           (plan.buffered ? "" : ", with the query and its reply on the link") + ": a period of at least " +
           Num(fastest * 1e3) + " ms fits.";
  if (plan.buffered && plan.currentChanges)
    return who +
           " paces the readings of a fast run from its own buffer, where the program cannot change the "
           "current between them: a current programme runs at a period of 10 ms or more.";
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

bool SmuRunEngine::Start(const TRunPlan& plan) {
  plan_ = plan;
  settings_ = SmuRunSettingsFor(model_, plan, complianceVolts_);
  readingSeconds_ = ReadingSeconds(model_, settings_.nplc, settings_.autoZero);
  std::vector<std::string> commands = dialect_.RunSettings(settings_);
  std::string trigger;
  if (plan.buffered) {
    const auto arm = dialect_.StartBuffered(plan.lastPoint + 1, plan.period);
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
  if (next_ > plan_.lastPoint) {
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
    const double over = plan_.lastPoint * plan_.period + readingSeconds_ + kSweepSlack;
    if (pendingQuery_.empty()) {
      SleepUntil(std::min(deadline, over));
      if (Elapsed() < over) return ReadingStep::Waiting;
      pendingQuery_ = dialect_.FetchQuery();
      if (!link_.Send(pendingQuery_)) return Fail(link_.problem());
      const auto bytes = static_cast<std::size_t>(plan_.lastPoint + 1) * kReadingBytes;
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
                 std::to_string(plan_.lastPoint + 1) + " readings.");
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
