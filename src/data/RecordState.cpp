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

bool TRecordState::DeriveValues() {
  const bool time = DeriveTimeScale();
  const bool potential = DerivePotentialScale();
  const bool current = DeriveCurrent();
  return time && potential && current;
}

void CheckPointCount(TShell& shell, const TRecordState& current) {
  // A period that is not positive (only a damaged file holds one) gives a
  // run without points, not too many of them.
  const Extended period = current.record.period.Value();
  if (period > 0 && current.timeScale.maximum.Value() / period > kMaxPeriods) shell.ShowUserMessage(msg::kTooManyPoints);
}

}  // namespace galvo
