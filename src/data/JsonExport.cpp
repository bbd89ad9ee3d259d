#include "data/JsonExport.h"

#include <utility>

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

void AppendNumberOrNull(std::string& out, const std::optional<double>& value) {
  if (value)
    AppendRoundTrip(out, *value);
  else
    out.append("null");
}

// The first transition, its keys as they have always been.
void AppendTransition(std::string& out, const TScriptTransitions& analysis) {
  AppendKey(out, "transition");
  if (analysis.transitions.empty()) {
    out.append("null");
    return;
  }
  const TScriptTransition& t = analysis.transitions.front();
  out.append("{\"tau_s\": ");
  AppendRoundTrip(out, t.tauS);
  out.append(", \"e_quarter_v\": ");
  AppendRoundTrip(out, t.quarterPotentialV);
  out.append(", \"i_sqrt_tau_a_s05\": ");
  AppendNumberOrNull(out, t.iSqrtTauAS05);
  out.append(", \"method\": ");
  AppendJsonString(out, analysis.method);
  out.push_back('}');
}

void AppendOneTransition(std::string& out, const TScriptTransition& t) {
  out.append("{\"step\": ");
  out.append(std::to_string(t.step));
  const std::pair<const char*, std::optional<double>> numbers[] = {
      {"start_s", t.startS},
      {"tau_s", t.tauS},
      {"e_quarter_v", t.quarterPotentialV},
      {"e_quarter_corrected_v", t.quarterCorrectedV},
      {"i_sqrt_tau_a_s05", t.iSqrtTauAS05},
      {"residual_v", t.residualV},
      {"tangent_tau_s", t.tangentTauS},
      {"ohmic_drop_v", t.ohmicDropV},
      {"reverse_ratio", t.reverseRatio},
  };
  for (const auto& [key, value] : numbers) {
    out.append(", ");
    AppendJsonString(out, key);
    out.append(": ");
    AppendNumberOrNull(out, value);
  }
  out.push_back('}');
}

}  // namespace

void AppendJsonTransitions(std::string& out, const TScriptTransitions& analysis, int indent) {
  if (analysis.transitions.empty()) {
    out.append("[]");
    return;
  }
  out.append("[\n");
  for (std::size_t i = 0; i < analysis.transitions.size(); ++i) {
    out.append(static_cast<std::size_t>(indent) + 2, ' ');
    AppendOneTransition(out, analysis.transitions[i]);
    out.append(i + 1 < analysis.transitions.size() ? ",\n" : "\n");
  }
  out.append(static_cast<std::size_t>(indent), ' ');
  out.push_back(']');
}

std::string FormatJsonExport(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                             const TScriptTransitions& analysis, const TRunProgramme& programme) {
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
  AppendTransition(out, analysis);
  out.append(",\n");
  AppendKey(out, "transitions");
  AppendJsonTransitions(out, analysis, 2);
  out.append(",\n");
  if (!analysis.reason.empty()) {
    AppendKey(out, "transition_reason");
    AppendJsonString(out, analysis.reason);
    out.append(",\n");
  }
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
