#pragma once
// The run's programme in the script exports of a data file that keeps one
// (data/RunTrailer.h): the current of every point and the steps. A file
// without a programme or a limit is exported exactly as it always was.

#include <span>
#include <string>
#include <vector>

#include "data/DataPoint.h"
#include "data/RunProgramme.h"

namespace galvo {

// The current every point was measured at, amperes (data/RunSteps.h).
std::vector<double> PointSetpoints(const TRunProgramme& programme, std::size_t points);

// The JSON keys, after the points' arrays: each begins with ",\n", the
// last ends without a line end.
//
//   "programme": "rest 1 s; ...",       the line; "" for a limit alone
//   "limit_above_V": 0.5,               or null
//   "limit_below_V": null,
//   "steps": [{"first_point": 0, "time_s": 0, "kind": "rest",
//              "current_A": 0, "final_current_A": 0, "ramp_periods": 0,
//              "end": "duration"}, ...],
//   "setpoint_A": [0,0,2e-06,...]       one per point
// Without `setpoints` the last key is "steps" (the data package's record).
void AppendJsonProgramme(std::string& out, const TRunProgramme& programme, std::span<const TDataPoint> points,
                         bool setpoints = true);

// One step's values in the exports' order: first point, its time (s),
// kind, current (A), final current (A), ramp periods, end.
struct TStepRow {
  std::size_t firstPoint = 0;
  double timeS = 0;
  std::string kind;
  double currentA = 0;
  double finalCurrentA = 0;
  int rampPeriods = 0;
  std::string end;
};
std::vector<TStepRow> StepRows(const TRunProgramme& programme, std::span<const TDataPoint> points);

}  // namespace galvo
