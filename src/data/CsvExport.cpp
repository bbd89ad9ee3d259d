#include "data/CsvExport.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "core/RoundTripText.h"
#include "core/TextWriter.h"
#include "data/ProgrammeExport.h"
#include "data/RecordTexts.h"

namespace galvo {
namespace {

constexpr std::size_t kLongestRow = 2 * kRoundTripTextMax + 2;
// Most values of a run take 17 or 18 characters.
constexpr std::size_t kUsualRow = 38;

// A spreadsheet takes a cell that begins with one of these as a formula (or
// a command): a description "=SUM(A1:A2)" would be computed, a planted one
// could reach out of the sheet. Such a text gets a leading apostrophe, the
// spreadsheets' own mark of a text cell. Numbers are no texts and keep their
// sign, a text that is a number ("-1" as an axis's lower end) among them:
// the spreadsheet takes it as the number it is.
bool ReadAsFormula(const std::string& text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) return false;
  double number = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), number);
  return read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(number);
}

enum class Cell { Text, Number };

// A value holding a comma or a double quote is one quoted field, its quotes
// doubled (RFC 4180), so a spreadsheet keeps a description with a comma in
// one cell. A control character (but TAB) becomes a space: a line break in a
// quoted field would be one field to RFC 4180 but a broken comment line to
// the readers that skip '#' lines.
void AppendField(std::string& out, const std::string& value, Cell cell) {
  const bool quoted = value.find_first_of(",\"") != std::string::npos;
  if (quoted) out.push_back('"');
  if (cell == Cell::Text && ReadAsFormula(value)) out.push_back('\'');
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"') out.push_back('"');
    out.push_back(u < 0x20 && c != '\t' ? ' ' : c);
  }
  if (quoted) out.push_back('"');
}

void AppendComment(std::string& out, std::string_view name, const std::string& value, Cell cell) {
  out.append("# ");
  out.append(name);
  out.push_back(',');
  AppendField(out, value, cell);
  out.push_back('\n');
}

std::string LimitText(const std::optional<Real48>& limit) {
  return limit ? FormatRoundTrip(static_cast<double>(limit->Value())) : std::string();
}

void AppendProgramme(std::string& out, const TRunProgramme& programme, std::span<const TDataPoint> points) {
  AppendComment(out, "programme", programme.text, Cell::Text);
  AppendComment(out, "limit_above_V", LimitText(programme.limitAbove), Cell::Number);
  AppendComment(out, "limit_below_V", LimitText(programme.limitBelow), Cell::Number);
  AppendComment(out, "steps", std::to_string(programme.steps.size()), Cell::Number);
  for (const TStepRow& s : StepRows(programme, points)) {
    out.append("# step,");
    out.append(std::to_string(s.firstPoint) + ",");
    AppendRoundTrip(out, s.timeS);
    out.append("," + s.kind + ",");
    AppendRoundTrip(out, s.currentA);
    out.push_back(',');
    AppendRoundTrip(out, s.finalCurrentA);
    out.append("," + std::to_string(s.rampPeriods) + "," + s.end + "\n");
  }
}

}  // namespace

std::string FormatCsvExport(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                            const TScriptTransitions& analysis, const TRunProgramme& programme) {
  std::string out;
  for (const TRecordText& t : NamedRecordTexts(record)) AppendComment(out, t.name, t.value, Cell::Text);
  AppendComment(out, "period_s", FormatRoundTrip(static_cast<double>(record.period.Value())), Cell::Number);
  AppendComment(out, "points", std::to_string(points.size()), Cell::Number);
  for (const TScriptField& f : ScriptTransitionFields(analysis)) {
    if (const double* number = std::get_if<double>(&f.value))
      AppendComment(out, f.name, FormatRoundTrip(*number), Cell::Number);
    else
      AppendComment(out, f.name, std::get<std::string>(f.value), Cell::Text);
  }
  const bool kept = programme.Kept();
  if (kept) AppendProgramme(out, programme, points);
  out.append(kept ? "time_s,potential_V,setpoint_A\n" : "time_s,potential_V\n");
  const std::vector<double> setpoints = kept ? PointSetpoints(programme, points.size()) : std::vector<double>{};
  {
    const std::size_t longest = kLongestRow + (kept ? kRoundTripTextMax + 1 : 0);
    TextWriter writer(out, out.size() + (kUsualRow + (kept ? 19 : 0)) * points.size() + longest);
    for (std::size_t i = 0; i < points.size(); ++i) {
      char* at = writer.Room(longest);
      at = WriteRoundTrip(at, static_cast<double>(points[i].time.Value()));
      *at++ = ',';
      at = WriteRoundTrip(at, static_cast<double>(points[i].potential.Value()));
      if (kept) {
        *at++ = ',';
        at = WriteRoundTrip(at, setpoints[i]);
      }
      *at++ = '\n';
      writer.Wrote(at);
    }
  }
  return out;
}

}  // namespace galvo
