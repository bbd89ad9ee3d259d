#pragma once
// The groups of the program's state that the measuring commands work on.

#include <functional>

#include "measure/RunClock.h"

namespace galvo {

class TDataPointList;
class TGraphView;
class TRunJournal;
class TShell;
struct Instrument;
struct TCalibrationTable;
struct TFileState;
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
  TFileState& files;
  TRecordState& current;
  const TSettingsRecord& settings;
  const TCalibrationTable& calibration;
  TDataPointList& points;
  TRunValues& run;
  TGraphView& graph;
  const TPen& curvePen;
  Instrument& instrument;
  const WallClock& wallClock;
  TRunJournal& journal;  // keeps the points until they are saved
  const TPotentialLimits& limits;
};

}  // namespace galvo
