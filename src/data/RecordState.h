#pragma once
// The record group of the program's state: the current measurement record
// and the values derived from its texts. The texts are the truth; the axis
// scales and the current in amperes follow them, and a text that does not
// parse leaves its derived value as it was.

#include <string>

#include "core/Real48.h"
#include "data/MeasurementRecord.h"
#include "units/AxisScale.h"

namespace galvo {

class TShell;

// Which texts of a record gave their values.
struct TDerivedTexts {
  bool time = true;
  bool potential = true;
  bool current = true;
  bool All() const { return time && potential && current; }
};

struct TRecordState {
  // The default record with its values: a record whose texts do not parse
  // keeps values that mean something (never a zero unit multiplier), even
  // before any other record was read.
  TRecordState();

  TMeasurementRecord record;
  TAxisScale timeScale;
  TAxisScale potentialScale;
  Real48 currentValue;  // amperes

  // Each true when its texts parsed and the value now follows them.
  bool DeriveTimeScale();
  bool DerivePotentialScale();
  bool DeriveCurrent();
  // All three, each on its own.
  TDerivedTexts DeriveValues();
};

// For the user: which texts of the record did not give their values, which
// are then those of the default record; empty when every text was read.
std::string UnreadTextsReport(const TMeasurementRecord& record, const TDerivedTexts& derived);

// User message 9 when the time axis and the period now in force give more
// than 16000 periods. A warning only: the run limits itself to 16001 points.
void CheckPointCount(TShell& shell, const TRecordState& current);

}  // namespace galvo
