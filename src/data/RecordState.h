#pragma once
// The record group of the program's state: the current measurement record
// and the values derived from its texts. The texts are the truth; the axis
// scales and the current in amperes follow them, and a text that does not
// parse leaves its derived value as it was.

#include "core/Real48.h"
#include "data/MeasurementRecord.h"
#include "units/AxisScale.h"

namespace galvo {

class TShell;

struct TRecordState {
  TMeasurementRecord record;
  TAxisScale timeScale;
  TAxisScale potentialScale;
  Real48 currentValue;  // amperes

  // Each true when its texts parsed and the value now follows them.
  bool DeriveTimeScale();
  bool DerivePotentialScale();
  bool DeriveCurrent();
  // All three; true when all parsed.
  bool DeriveValues();
};

// User message 9 when the time axis and the period now in force give more
// than 16000 periods. A warning only: the run limits itself to 16001 points.
void CheckPointCount(TShell& shell, const TRecordState& current);

}  // namespace galvo
