#include "DataPackage.h"

#include <array>

#include "UsageText.h"
#include "core/Cp1252.h"
#include "core/RoundTripText.h"
#include "data/CsvExport.h"
#include "data/JsonExport.h"
#include "data/ProgrammeExport.h"
#include "data/RecordTexts.h"

namespace galvo::convert {
namespace {

// The CSV form without its comment lines: the record is in the descriptor.
std::string Table(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                  const TRunProgramme& programme) {
  std::string csv = FormatCsvExport(record, points, {}, programme);
  std::size_t at = 0;
  while (csv.compare(at, 2, "# ") == 0) at = csv.find('\n', at) + 1;
  return csv.substr(at);
}

void Key(std::string& out, int indent, std::string_view name) {
  out.append(static_cast<std::size_t>(indent), ' ');
  AppendJsonString(out, name);
  out.append(": ");
}

void Text(std::string& out, int indent, std::string_view name, std::string_view value, bool last = false) {
  Key(out, indent, name);
  AppendJsonString(out, value);
  out.append(last ? "\n" : ",\n");
}

void Field(std::string& out, std::string_view name, std::string_view title, std::string_view unit,
           std::string_view description, bool last) {
  out.append("          {");
  for (const auto& [key, value] : {std::pair{"name", name},
                                   {"title", title},
                                   {"type", std::string_view("number")},
                                   {"unit", unit},
                                   {"description", description}}) {
    if (key != std::string_view("name")) out.append(", ");
    AppendJsonString(out, key);
    out.append(": ");
    AppendJsonString(out, value);
  }
  out.append(last ? "}\n" : "},\n");
}

// The ASCII letters a Windows-1252 letter is written with in a package
// name ("Ü" u, "ß" ss); nothing for a byte that is no letter.
std::string_view AsciiLetters(unsigned char c) {
  // clang-format off
  // One row per eight code points, as the code page's table lays them out.
  static constexpr std::array<std::string_view, 64> kFromC0{
      "a", "a", "a", "a", "a", "a", "ae", "c",  "e", "e", "e", "e", "i", "i", "i",  "i",
      "d", "n", "o", "o", "o", "o", "o",  "",   "o", "u", "u", "u", "u", "y", "th", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c",  "e", "e", "e", "e", "i", "i", "i",  "i",
      "d", "n", "o", "o", "o", "o", "o",  "",   "o", "u", "u", "u", "u", "y", "th", "y"};
  // clang-format on
  if (c >= 0xC0) return kFromC0[c - 0xC0];
  switch (c) {
    case 0x83: return "f";
    case 0x8A:
    case 0x9A: return "s";
    case 0x8C:
    case 0x9C: return "oe";
    case 0x8E:
    case 0x9E: return "z";
    case 0x9F: return "y";
    case 0xB5: return "u";  // the micro sign, as the program writes uA
    default: return {};
  }
}

}  // namespace

std::string DataPackageName(std::string_view name) {
  std::string out;
  // A file name is UTF-8: each character, not each of its bytes, is one
  // letter or one dash.
  for (const char c : Utf8ToCp1252(name)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z')
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_')
      out.push_back(c);
    else if (const std::string_view letters = AsciiLetters(byte); !letters.empty())
      out.append(letters);
    else
      out.push_back('-');
  }
  return out.empty() ? std::string("galvotrace-data") : out;
}

DataPackageFiles FormatDataPackage(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                                   std::string_view name, const TScriptTransitions& analysis,
                                   const TRunProgramme& programme) {
  DataPackageFiles files;
  files.table = Table(record, points, programme);
  std::string& d = files.descriptor;
  d.append("{\n");
  Text(d, 2, "profile", "tabular-data-package");
  Text(d, 2, "name", DataPackageName(name));
  Text(d, 2, "title", name);
  Key(d, 2, "sources");
  d.append("[\n    {\"title\": \"Galvanostat with ADC, DAC, VORN and TIMERS modules, driven by Galvotrace\"},\n");
  d.append("    {\"title\": ");
  AppendJsonString(d, "Galvotrace " + std::string(VersionText()) + ", galvotrace-convert");
  d.append("}\n  ],\n");
  Key(d, 2, "record");
  d.append("{\n");
  for (const TRecordText& t : NamedRecordTexts(record)) Text(d, 4, t.name, t.value);
  Key(d, 4, "period_s");
  d.append(FormatRoundTrip(static_cast<double>(record.period.Value())));
  d.append(",\n");
  Key(d, 4, "points");
  d.append(std::to_string(points.size()));
  d.append(",\n");
  Key(d, 4, "transitions");
  AppendJsonTransitions(d, analysis, 4);
  if (!analysis.reason.empty()) {
    d.append(",\n");
    Key(d, 4, "transition_reason");
    AppendJsonString(d, analysis.reason);
  }
  if (programme.Kept()) AppendJsonProgramme(d, programme, points, false);
  d.append("\n  },\n");
  Key(d, 2, "resources");
  d.append("[\n    {\n");
  Text(d, 6, "name", "data");
  Text(d, 6, "path", kDataPackageTable);
  Text(d, 6, "profile", "tabular-data-resource");
  Text(d, 6, "format", "csv");
  Text(d, 6, "mediatype", "text/csv");
  Text(d, 6, "encoding", "utf-8");
  Key(d, 6, "schema");
  d.append("{\n");
  Key(d, 8, "fields");
  d.append("[\n");
  Field(d, "time_s", "time", "s", "time since the start of the run", false);
  Field(d, "potential_V", "potential", "V", "electrode potential, calibrated", !programme.Kept());
  if (programme.Kept()) Field(d, "setpoint_A", "setpoint", "A", "the current the programme set for the point", true);
  d.append("        ]\n      }\n    }\n  ]\n}\n");
  return files;
}

}  // namespace galvo::convert
