#pragma once
// The groups of the program's state that the measuring commands work on.

#include <functional>

#include "measure/RunClock.h"

namespace galvo {

class TExperiment;
class TGraphView;
class TShell;
struct Instrument;
struct TCalibrationTable;
struct TCurrentProgramme;
struct TPen;
struct TPotentialLimits;
struct TRecordState;
struct TRunValues;
struct TSettingsRecord;

// The run's parameters: the current record with its derived values, the
// live settings (electrodes, ADC input) and the instrument they are
// checked against.
struct TParameterContext {
  TShell& shell;
  TRecordState& current;
  TSettingsRecord& settings;
  Instrument& instrument;
};

// Everything a run touches.
struct TRunContext {
  TShell& shell;
  TExperiment& experiment;  // a run begins it anew and keeps its points
  const TSettingsRecord& settings;
  const TCalibrationTable& calibration;
  TRunValues& run;
  TGraphView& graph;
  const TPen& curvePen;
  Instrument& instrument;
  const WallClock& wallClock;
  const TPotentialLimits& limits;
  const TCurrentProgramme& programme;  // empty: the record's current throughout
};

}  // namespace galvo
