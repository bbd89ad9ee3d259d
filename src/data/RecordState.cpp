#include "data/RecordState.h"

#include "data/DataPoint.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"
#include "units/ValueParsing.h"

namespace galvo {

bool TRecordState::DeriveTimeScale() {
  const auto s = ParseTimeRange(record.timeMin.Get(), record.timeMax.Get());
  if (s) timeScale = *s;
  return s.has_value();
}

bool TRecordState::DerivePotentialScale() {
  const auto s = ParsePotentialRange(record.potentialMin.Get(), record.potentialMax.Get());
  if (s) potentialScale = *s;
  return s.has_value();
}

bool TRecordState::DeriveCurrent() {
  const auto c = ParseCurrent(record.current.Get());
  if (c) currentValue = *c;
  return c.has_value();
}

TRecordState::TRecordState() : record(TMeasurementRecord::Default()) { DeriveValues(); }

TDerivedTexts TRecordState::DeriveValues() {
  TDerivedTexts derived;
  derived.time = DeriveTimeScale();
  derived.potential = DerivePotentialScale();
  derived.current = DeriveCurrent();
  return derived;
}

std::string UnreadTextsReport(const TMeasurementRecord& record, const TDerivedTexts& derived) {
  if (derived.All()) return {};
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  std::string report = "These texts of the current method could not be read:";
  if (!derived.time) report += "\ntime axis " + quoted(record.timeMin.Get()) + " to " + quoted(record.timeMax.Get());
  if (!derived.potential)
    report += "\npotential axis " + quoted(record.potentialMin.Get()) + " to " + quoted(record.potentialMax.Get());
  if (!derived.current) report += "\ncurrent " + quoted(record.current.Get());
  const TMeasurementRecord defaults = TMeasurementRecord::Default();
  std::string stand;
  auto add = [&stand](const std::string& part) { stand += (stand.empty() ? " " : ", ") + part; };
  if (!derived.time) add("time axis " + defaults.timeMin.Get() + " to " + defaults.timeMax.Get());
  if (!derived.potential) add("potential axis " + defaults.potentialMin.Get() + " to " + defaults.potentialMax.Get());
  if (!derived.current) add("current " + defaults.current.Get());
  return report + "\nUntil they are changed, the values of the default record stand in for them:" + stand + ".";
}

void CheckPointCount(TShell& shell, const TRecordState& current) {
  // A period that is not positive (only a damaged file holds one) gives a
  // run without points, not too many of them.
  const Extended period = current.record.period.Value();
  if (period > 0 && current.timeScale.maximum.Value() / period > kMaxPeriods)
    shell.ShowUserMessage(msg::kTooManyPoints);
}

}  // namespace galvo
