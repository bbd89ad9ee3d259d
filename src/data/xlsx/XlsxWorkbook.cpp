#include "data/XlsxWorkbook.h"

#include <locale.h>
#include <stdlib.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/RoundTripText.h"
#include "core/TemporaryDirectory.h"
#include "data/ProgrammeExport.h"
#include "data/RecordTexts.h"
#include "data/xlsx/ZipEntryReplacement.h"

namespace galvo {
namespace {

// libxlsxwriter formats its numbers (cells, widths, margins) with the C
// library, in the thread's locale: under a comma-decimal locale it would
// write "0,7" into the XML, which no spreadsheet reads. The thread works in
// the C locale while the workbook is made; the process's locale is left alone.
class CLocaleForThisThread {
 public:
  CLocaleForThisThread() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
    if (c_) previous_ = uselocale(c_);
  }
  ~CLocaleForThisThread() {
    if (!c_) return;
    uselocale(previous_);
    freelocale(c_);
  }
  CLocaleForThisThread(const CLocaleForThisThread&) = delete;
  CLocaleForThisThread& operator=(const CLocaleForThisThread&) = delete;
  bool ok() const { return c_ != static_cast<locale_t>(0); }

 private:
  locale_t c_;
  locale_t previous_ = static_cast<locale_t>(0);
};

// The workbook and libxlsxwriter's temporary files are made in a directory
// of our own, removed with everything in it; one a killed conversion left
// is removed by the next conversion.
std::filesystem::path WorkbookStem() {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return (ec ? std::filesystem::path("/tmp") : temp) / "galvotrace-xlsx-";
}

struct Sheets {
  std::vector<std::string> dataNumbers;  // in the order of the cells
  std::vector<std::string> recordNumbers;
  std::vector<std::string> stepNumbers;
};

std::string Exact(double value) { return FormatRoundTrip(value); }

// A number cell, its exact text kept for the sheet.
lxw_error Number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, double v, std::vector<std::string>& numbers) {
  numbers.push_back(Exact(v));
  return worksheet_write_number(sheet, row, col, v, nullptr);
}

// The programme's rows of the Record sheet from `row` on, and its Steps sheet.
lxw_error WriteProgramme(lxw_workbook* book, lxw_worksheet* texts, lxw_row_t row, const TRunProgramme& programme,
                         std::span<const TDataPoint> points, lxw_format* bold, Sheets& numbers) {
  lxw_error e = worksheet_write_string(texts, row, 0, "programme", nullptr);
  if (!e) e = worksheet_write_string(texts, row, 1, programme.text.c_str(), nullptr);
  ++row;
  for (const auto& [name, limit] :
       {std::pair{"limit_above_V", programme.limitAbove}, {"limit_below_V", programme.limitBelow}}) {
    if (!e) e = worksheet_write_string(texts, row, 0, name, nullptr);
    if (!e && limit) e = Number(texts, row, 1, static_cast<double>(limit->Value()), numbers.recordNumbers);
    ++row;
  }
  lxw_worksheet* steps = workbook_add_worksheet(book, "Steps");
  if (!steps) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  lxw_col_t col = 0;
  for (const char* head :
       {"first point", "time (s)", "kind", "current (A)", "final current (A)", "ramp periods", "end"})
    if (!e) e = worksheet_write_string(steps, 0, col++, head, bold);
  worksheet_freeze_panes(steps, 1, 0);
  worksheet_set_column(steps, 0, 6, 18, nullptr);
  row = 1;
  std::vector<std::string>& n = numbers.stepNumbers;
  for (const TStepRow& s : StepRows(programme, points)) {
    if (!e) e = Number(steps, row, 0, static_cast<double>(s.firstPoint), n);
    if (!e) e = Number(steps, row, 1, s.timeS, n);
    if (!e) e = worksheet_write_string(steps, row, 2, s.kind.c_str(), nullptr);
    if (!e) e = Number(steps, row, 3, s.currentA, n);
    if (!e) e = Number(steps, row, 4, s.finalCurrentA, n);
    if (!e) e = Number(steps, row, 5, s.rampPeriods, n);
    if (!e) e = worksheet_write_string(steps, row, 6, s.end.c_str(), nullptr);
    ++row;
  }
  return e;
}

lxw_error WriteSheets(lxw_workbook* book, const TMeasurementRecord& record, std::span<const TDataPoint> points,
                      const TScriptTransitions& analysis, const TRunProgramme& programme, Sheets& numbers) {
  lxw_worksheet* data = workbook_add_worksheet(book, "Data");
  lxw_worksheet* texts = workbook_add_worksheet(book, "Record");
  if (!data || !texts) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  const bool kept = programme.Kept();
  lxw_error e = worksheet_write_string(data, 0, 0, "time (s)", bold);
  if (!e) e = worksheet_write_string(data, 0, 1, "potential (V)", bold);
  if (!e && kept) e = worksheet_write_string(data, 0, 2, "setpoint (A)", bold);
  worksheet_freeze_panes(data, 1, 0);
  worksheet_set_column(data, 0, kept ? 2 : 1, 22, nullptr);
  const std::vector<double> setpoints = kept ? PointSetpoints(programme, points.size()) : std::vector<double>{};
  lxw_row_t row = 1;
  for (std::size_t i = 0; i < points.size() && !e; ++i) {
    e = Number(data, row, 0, static_cast<double>(points[i].time.Value()), numbers.dataNumbers);
    if (!e) e = Number(data, row, 1, static_cast<double>(points[i].potential.Value()), numbers.dataNumbers);
    if (!e && kept) e = Number(data, row, 2, setpoints[i], numbers.dataNumbers);
    ++row;
  }
  row = 0;
  worksheet_set_column(texts, 0, 0, 16, nullptr);
  worksheet_set_column(texts, 1, 1, 40, nullptr);
  for (const TRecordText& t : NamedRecordTexts(record)) {
    if (!e) e = worksheet_write_string(texts, row, 0, std::string(t.name).c_str(), nullptr);
    if (!e) e = worksheet_write_string(texts, row, 1, t.value.c_str(), nullptr);
    ++row;
  }
  const double period = static_cast<double>(record.period.Value());
  if (!e) e = worksheet_write_string(texts, row, 0, "period_s", nullptr);
  if (!e) e = worksheet_write_number(texts, row, 1, period, nullptr);
  numbers.recordNumbers.push_back(Exact(period));
  ++row;
  if (!e) e = worksheet_write_string(texts, row, 0, "points", nullptr);
  if (!e) e = worksheet_write_number(texts, row, 1, static_cast<double>(points.size()), nullptr);
  numbers.recordNumbers.push_back(std::to_string(points.size()));
  for (const TScriptField& f : ScriptTransitionFields(analysis)) {
    ++row;
    if (!e) e = worksheet_write_string(texts, row, 0, f.name.c_str(), nullptr);
    if (const double* number = std::get_if<double>(&f.value)) {
      if (!e) e = worksheet_write_number(texts, row, 1, *number, nullptr);
      numbers.recordNumbers.push_back(Exact(*number));
    } else if (!e) {
      e = worksheet_write_string(texts, row, 1, std::get<std::string>(f.value).c_str(), nullptr);
    }
  }
  ++row;
  if (!e && kept) e = WriteProgramme(book, texts, row, programme, points, bold, numbers);
  return e;
}

// Puts the exact texts into the number cells of a sheet, in their order:
// a cell without a type attribute is a number, its value in <v>.
std::optional<std::string> ExactNumbers(std::string xml, const std::vector<std::string>& numbers) {
  std::string out;
  out.reserve(xml.size() + numbers.size() * 2);
  std::size_t at = 0, next = 0;
  while (true) {
    const std::size_t cell = xml.find("<c ", at);
    if (cell == std::string::npos) break;
    const std::size_t tagEnd = xml.find('>', cell);
    if (tagEnd == std::string::npos) return std::nullopt;
    const std::string_view tag(xml.data() + cell, tagEnd - cell);
    out.append(xml, at, tagEnd + 1 - at);
    at = tagEnd + 1;
    if (tag.find(" t=\"") != std::string_view::npos || tag.ends_with("/")) continue;
    if (xml.compare(at, 3, "<v>") != 0) return std::nullopt;
    const std::size_t valueEnd = xml.find("</v>", at);
    if (valueEnd == std::string::npos || next == numbers.size()) return std::nullopt;
    out.append("<v>");
    out.append(numbers[next++]);
    at = valueEnd;
  }
  if (next != numbers.size()) return std::nullopt;
  out.append(xml, at, std::string::npos);
  return out;
}

}  // namespace

std::optional<std::string> FormatXlsxWorkbook(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                                              std::string& failure, const TScriptTransitions& analysis,
                                              const TRunProgramme& programme) {
  const TTemporaryDirectory dir(WorkbookStem());
  const CLocaleForThisThread cLocale;
  if (dir.path().empty() || !cLocale.ok()) {
    failure = "no private temporary directory for the workbook";
    return std::nullopt;
  }
  const std::string file = (dir.path() / "workbook.xlsx").string();
  std::string tmpdir = dir.path().string();
  lxw_workbook_options options{};
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
  if (!book) {
    failure = "the workbook cannot be begun";
    return std::nullopt;
  }
  Sheets numbers;
  const lxw_error written = WriteSheets(book, record, points, analysis, programme, numbers);
  const lxw_error closed = workbook_close(book);  // frees the workbook in any case
  if (written || closed) {
    failure = std::string("the workbook cannot be made: ") + lxw_strerror(written ? written : closed);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) {
    failure = "the workbook cannot be read back";
    return std::nullopt;
  }
  for (const auto& sheet : {std::pair{"xl/worksheets/sheet1.xml", &numbers.dataNumbers},
                            {"xl/worksheets/sheet2.xml", &numbers.recordNumbers},
                            {"xl/worksheets/sheet3.xml", &numbers.stepNumbers}}) {
    const std::vector<std::string>& list = *sheet.second;
    if (list.empty() && std::string_view(sheet.first).ends_with("sheet3.xml")) continue;  // no Steps sheet
    std::optional<std::string> fixed = ReplaceZipEntry(
        bytes, sheet.first, [&list](std::string xml) { return ExactNumbers(std::move(xml), list); }, failure);
    if (!fixed) return std::nullopt;
    bytes = std::move(*fixed);
  }
  return bytes;
}

}  // namespace galvo
