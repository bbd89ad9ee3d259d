#include "data/ProgrammeExport.h"

#include "core/RoundTripText.h"
#include "data/JsonExport.h"

namespace galvo {
namespace {

void Key(std::string& out, std::string_view name) {
  out.append(",\n  ");
  AppendJsonString(out, name);
  out.append(": ");
}

void Limit(std::string& out, const std::optional<Real48>& limit) {
  if (limit)
    AppendRoundTrip(out, static_cast<double>(limit->Value()));
  else
    out.append("null");
}

}  // namespace

std::vector<double> PointSetpoints(const TRunProgramme& programme, std::size_t points) {
  std::vector<double> setpoints(points);
  for (std::size_t i = 0; i < points; ++i) setpoints[i] = static_cast<double>(SetpointAt(programme.steps, i).Value());
  return setpoints;
}

std::vector<TStepRow> StepRows(const TRunProgramme& programme, std::span<const TDataPoint> points) {
  std::vector<TStepRow> rows;
  for (const TRunStep& s : programme.steps) {
    TStepRow row;
    row.firstPoint = s.firstPoint;
    row.timeS = s.firstPoint < points.size() ? static_cast<double>(points[s.firstPoint].time.Value()) : 0.0;
    row.kind = StepKindName(s.kind);
    row.currentA = static_cast<double>(s.current.Value());
    row.finalCurrentA = static_cast<double>(s.finalCurrent.Value());
    row.rampPeriods = s.rampPeriods;
    row.end = StepEndName(s.end);
    rows.push_back(std::move(row));
  }
  return rows;
}

void AppendJsonProgramme(std::string& out, const TRunProgramme& programme, std::span<const TDataPoint> points,
                         bool setpoints) {
  Key(out, "programme");
  AppendJsonString(out, programme.text);
  Key(out, "limit_above_V");
  Limit(out, programme.limitAbove);
  Key(out, "limit_below_V");
  Limit(out, programme.limitBelow);
  Key(out, "steps");
  out.push_back('[');
  bool first = true;
  for (const TStepRow& s : StepRows(programme, points)) {
    out.append(first ? "\n    " : ",\n    ");
    first = false;
    out.append("{\"first_point\": " + std::to_string(s.firstPoint) + ", \"time_s\": ");
    AppendRoundTrip(out, s.timeS);
    out.append(", \"kind\": ");
    AppendJsonString(out, s.kind);
    out.append(", \"current_A\": ");
    AppendRoundTrip(out, s.currentA);
    out.append(", \"final_current_A\": ");
    AppendRoundTrip(out, s.finalCurrentA);
    out.append(", \"ramp_periods\": " + std::to_string(s.rampPeriods) + ", \"end\": ");
    AppendJsonString(out, s.end);
    out.push_back('}');
  }
  out.append(first ? "]" : "\n  ]");
  if (!setpoints) return;
  Key(out, "setpoint_A");
  out.push_back('[');
  first = true;
  for (const double a : PointSetpoints(programme, points.size())) {
    if (!first) out.push_back(',');
    first = false;
    AppendRoundTrip(out, a);
  }
  out.push_back(']');
}

}  // namespace galvo
