#include "data/JsonExport.h"

#include "core/RoundTripText.h"
#include "core/TextWriter.h"
#include "data/ProgrammeExport.h"
#include "data/RecordTexts.h"

namespace galvo {
namespace {

void AppendKey(std::string& out, std::string_view name) {
  out.append("  ");
  AppendJsonString(out, name);
  out.append(": ");
}

template <typename Field>
void AppendArray(std::string& out, std::span<const TDataPoint> points, Field field) {
  out.push_back('[');
  {
    // Most values of a run take 17 or 18 characters.
    TextWriter writer(out, out.size() + 19 * points.size() + kRoundTripTextMax);
    for (std::size_t i = 0; i < points.size(); ++i) {
      char* at = writer.Room(kRoundTripTextMax + 1);
      if (i != 0) *at++ = ',';
      writer.Wrote(WriteRoundTrip(at, static_cast<double>(field(points[i]).Value())));
    }
  }
  out.push_back(']');
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (u < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[u >> 4]);
          out.push_back(kHex[u & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

namespace {

void AppendTransition(std::string& out, const std::optional<TJsonTransition>& transition) {
  AppendKey(out, "transition");
  if (!transition) {
    out.append("null");
    return;
  }
  out.append("{\"tau_s\": ");
  AppendRoundTrip(out, transition->tauS);
  out.append(", \"e_quarter_v\": ");
  AppendRoundTrip(out, transition->quarterPotentialV);
  out.append(", \"i_sqrt_tau_a_s05\": ");
  if (transition->iSqrtTauAS05)
    AppendRoundTrip(out, *transition->iSqrtTauAS05);
  else
    out.append("null");
  out.append(", \"method\": ");
  AppendJsonString(out, transition->method);
  out.push_back('}');
}

}  // namespace

std::string FormatJsonExport(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                             const std::optional<TJsonTransition>& transition, const TRunProgramme& programme) {
  std::string out;
  out.append("{\n");
  for (const TRecordText& t : NamedRecordTexts(record)) {
    AppendKey(out, t.name);
    AppendJsonString(out, t.value);
    out.append(",\n");
  }
  AppendKey(out, "period_s");
  AppendRoundTrip(out, static_cast<double>(record.period.Value()));
  out.append(",\n");
  AppendKey(out, "points");
  out.append(std::to_string(points.size()));
  out.append(",\n");
  AppendTransition(out, transition);
  out.append(",\n");
  AppendKey(out, "time_s");
  AppendArray(out, points, [](const TDataPoint& p) -> const Real48& { return p.time; });
  out.append(",\n");
  AppendKey(out, "potential_V");
  AppendArray(out, points, [](const TDataPoint& p) -> const Real48& { return p.potential; });
  if (programme.Kept()) AppendJsonProgramme(out, programme, points);
  out.append("\n}\n");
  return out;
}

}  // namespace galvo
