#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/DataFileScratch.h"
#include "data/TextExport.h"
#include "support/CommaLocale.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

using galvo::testing::DataScratch;
using galvo::testing::FileSizeLimit;
using galvo::testing::ReadBytes;
using galvo::testing::WriteBytes;

Real48 R(Extended x) { return *Real48::FromValue(x); }

// The parts of a scale the export reads, filled by hand.
TAxisScale Scale(Extended multiplier, std::uint8_t decimals, std::string unit) {
  TAxisScale s;
  s.decimals = decimals;
  s.unitMultiplier = R(multiplier);
  s.unitName = std::move(unit);
  return s;
}

const TAxisScale kSeconds = Scale(1, 1, "s");  // "0" / "100 s"
const TAxisScale kVolts = Scale(1, 3, "V");    // "-1" / "1 V"

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the text ends with CR LF";
  for (const auto& l : lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF in: " << l;
  return lines;
}

TDataPointList TwoPoints() {
  TDataPointList list;
  list.Append({R(0.01L), R(0.1234L)});
  list.Append({R(0.02L), R(-0.5L)});
  return list;
}

const std::vector<std::string> kTwoPointExport = {
    "Galvotrace",
    "Date: ",
    "Time: ",
    "Name: ",
    "Operator: ",
    "",
    "",
    "",
    "",
    "",
    "",
    "Current: 1 uA",
    "Period: 10.0 ms",
    "",
    "Time\tPotential",
    "[s]\t[V]",
    "    0.0\t     0.123",
    "    0.0\t    -0.500",
};

TEST(TextExport, DefaultRecordWithTwoPoints) {
  EXPECT_EQ(Lines(FormatTextExport(TMeasurementRecord::Default(), TwoPoints(), kSeconds, kVolts)), kTwoPointExport);
}

// The scales as the program derives them from the record's texts.
TEST(TextExport, ScalesParsedFromTheAxisTexts) {
  TMeasurementRecord record = TMeasurementRecord::Default();
  const auto volts = ParsePotentialRange(record.potentialMin.Get(), record.potentialMax.Get());
  const auto seconds = ParseTimeRange(record.timeMin.Get(), record.timeMax.Get());
  const auto minutes = ParseTimeRange("0", "2 min");
  ASSERT_TRUE(volts && seconds && minutes);
  EXPECT_EQ(Lines(FormatTextExport(record, TwoPoints(), *seconds, *volts)), kTwoPointExport);

  TDataPointList list;
  list.Append({R(90), R(0.5L)});
  const std::vector<std::string> lines = Lines(FormatTextExport(record, list, *minutes, *volts));
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[15], "[min]\t[V]");
  EXPECT_EQ(lines[16], "  1.500\t     0.500");
}

TEST(TextExport, NoPointsGiveTheHeaderLinesAlone) {
  const std::string text = FormatTextExport(TMeasurementRecord::Default(), TDataPointList{}, kSeconds, kVolts);
  EXPECT_EQ(Lines(text), std::vector<std::string>(kTwoPointExport.begin(), kTwoPointExport.begin() + 16));
}

TEST(TextExport, HeaderShowsTheDescriptionAndPeriod) {
  TMeasurementRecord record = TMeasurementRecord::Default();
  const std::string long63(63, 'x');
  record.description[0].Set("1996.05.07");
  record.description[1].Set("9:05:03");
  record.description[2].Set("Zn in ZnSO4");
  record.description[3].Set("B. Operator");
  record.description[4].Set(long63);
  record.description[9].Set("end");
  record.description[9].bytes[10] = 'J';  // after the NUL: no meaning
  record.current.Set("-12.5 mA");
  record.period = R(0.25L);
  const std::vector<std::string> lines =
      Lines(FormatTextExport(record, TDataPointList{}, Scale(60, 2, "min"), Scale(1E-3L, 0, "mV")));
  const std::vector<std::string> expected = {"Galvotrace",
                                             "Date: 1996.05.07",
                                             "Time: 9:05:03",
                                             "Name: Zn in ZnSO4",
                                             "Operator: B. Operator",
                                             long63,
                                             "",
                                             "",
                                             "",
                                             "",
                                             "end",
                                             "Current: -12.5 mA",
                                             "Period: 250.0 ms",
                                             "",
                                             "Time\tPotential",
                                             "[min]\t[mV]"};
  EXPECT_EQ(lines, expected);
}

// A record from a file may hold line breaks and other control characters
// in its texts; each still gives one line of the header (no fake data rows
// among its 16 lines), with blanks where they were. The record keeps them.
TEST(TextExport, ControlCharactersInTheRecordGiveBlanksNotLines) {
  TMeasurementRecord record = TMeasurementRecord::Default();
  record.description[2].Set("Zn\r\n    0.0\t     0.123");
  record.description[3].Set("a\rb\nc");
  record.description[5].Set(std::string("\x01\x1f\x7f") + "\xe9");  // the last is a letter of the code page
  record.current.Set("1 uA\r\n");
  const TMeasurementRecord before = record;
  const std::vector<std::string> lines = Lines(FormatTextExport(record, TwoPoints(), kSeconds, kVolts));
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[3], "Name: Zn      0.0      0.123");
  EXPECT_EQ(lines[4], "Operator: a b c");
  EXPECT_EQ(lines[6], "   \xe9");
  EXPECT_EQ(lines[11], "Current: 1 uA  ");
  EXPECT_EQ(lines[15], "[s]\t[V]");
  EXPECT_EQ(lines[16], kTwoPointExport[16]);
  EXPECT_EQ(record, before);
}

struct FieldCase {
  const char* name;
  Real48 value;
  Extended multiplier;
  std::uint8_t decimals;
  const char* timeField;       // at least 7 characters
  const char* potentialField;  // at least 10 characters
};

Real48 NegativeZero() {
  const std::uint8_t b[6] = {0, 0, 0, 0, 0, 0x80};
  return Real48::FromBytes(b);
}

const FieldCase kFields[] = {
    {"half away from zero", R(0.0625L), 1, 3, "  0.063", "     0.063"},
    {"negative half away from zero", R(-0.0625L), 1, 3, " -0.063", "    -0.063"},
    {"half at one decimal", R(0.25L), 1, 1, "    0.3", "       0.3"},
    {"negative rounding to zero keeps its sign", R(-0.0001L), 1, 3, " -0.000", "    -0.000"},
    {"zero with the sign bit is no negative", NegativeZero(), 1, 3, "  0.000", "     0.000"},
    {"no decimal point at 0 decimals", R(1000), 1, 0, "   1000", "      1000"},
    {"longer than the field is written in full", R(123456.25L), 1, 1, "123456.3", "  123456.3"},
    {"longer than both fields", R(12345678901.5L), 1, 1, "12345678901.5", "12345678901.5"},
    {"in millivolts", R(0.1234L), 1E-3L, 1, "  123.4", "     123.4"},
    {"in minutes", R(90), 60, 3, "  1.500", "     1.500"},
    {"the Real48 nearest 0.01 is just above it", R(0.01L), 1, 4, " 0.0100", "    0.0100"},
    // More than 20 digits: written by the library's conversion, not in place.
    {"beyond 2^64", R(1e25L), 1, 3, "9999999999998590009212928.000", "9999999999998590009212928.000"},
    {"beyond 2^64 in its unit", R(-1.2345678901234567890123e19L), 1e-3L, 0, "-12345678901239375767552",
     "-12345678901239375767552"},
};

TEST(TextExport, PointFields) {
  for (const FieldCase& c : kFields) {
    TDataPointList list;
    list.Append({c.value, c.value});
    const TAxisScale scale = Scale(c.multiplier, c.decimals, "u");
    const std::vector<std::string> lines = Lines(FormatTextExport(TMeasurementRecord::Default(), list, scale, scale));
    ASSERT_EQ(lines.size(), 17u) << c.name;
    EXPECT_EQ(lines[16], std::string(c.timeField) + "\t" + c.potentialField) << c.name;
  }
}

// A row whose second number is too long for the fast path is written whole
// all the same, between rows that are not.
TEST(TextExport, RowsAroundAValueBeyondTheFastPath) {
  TDataPointList list;
  list.Append({R(0.25L), R(0.5L)});
  list.Append({R(0.5L), R(1e25L)});
  list.Append({R(1e25L), R(-0.5L)});
  list.Append({R(0.75L), R(0.125L)});
  const std::vector<std::string> lines = Lines(FormatTextExport(TMeasurementRecord::Default(), list, kSeconds, kVolts));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 16, lines.end()),
            (std::vector<std::string>{"    0.3\t     0.500", "    0.5\t9999999999998590009212928.000",
                                      "9999999999998590009212928.0\t    -0.500", "    0.8\t     0.125"}));
}

TEST(TextExport, SizeEstimate) {
  EXPECT_EQ(EstimateExportSize(0), 1000u);
  EXPECT_EQ(EstimateExportSize(1700), 33300u);
  EXPECT_EQ(EstimateExportSize(16000), 305000u);
}

TEST(TextExport, DecimalPointWhateverTheLocale) {
  testing::CommaLocale locale;
  GALVO_REQUIRE_COMMA_LOCALE(locale);
  ASSERT_EQ(*std::localeconv()->decimal_point, ',');
  EXPECT_EQ(Lines(FormatTextExport(TMeasurementRecord::Default(), TwoPoints(), kSeconds, kVolts)), kTwoPointExport);
}

TEST(TextExport, WritesTheFile) {
  DataScratch dir;
  const auto file = dir / "run.txt";
  WriteBytes(file, std::vector<std::uint8_t>(5000, 'o'));  // an older, longer file is replaced whole
  ASSERT_TRUE(ExportText(file, TMeasurementRecord::Default(), TwoPoints(), kSeconds, kVolts).ok());
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            FormatTextExport(TMeasurementRecord::Default(), TwoPoints(), kSeconds, kVolts));
}

TEST(TextExport, FailedWriteReportsAndKeepsThePreviousFile) {
  DataScratch dir;
  TDataPointList list;
  for (int i = 0; i <= 16000; ++i) list.Append({R(i * 0.01L), R(-0.5L + i * 1E-4L)});
  const TMeasurementRecord record = TMeasurementRecord::Default();
  {
    const TIoStatus s = ExportText(dir / "no-such-dir" / "run.txt", record, list, kSeconds, kVolts);
    EXPECT_EQ(s.code, ENOENT);
    EXPECT_NE(s.text.find("no-such-dir"), std::string::npos) << s.text;
  }
  {
    const auto link = dir / "full.txt";
    std::filesystem::create_symlink("/dev/full", link);
    const TIoStatus s = ExportText(link, record, list, kSeconds, kVolts);
    EXPECT_EQ(s.code, ENOSPC) << s.text;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
  {
    const auto file = dir / "kept.txt";
    const std::vector<std::uint8_t> previous(300, 'p');
    WriteBytes(file, previous);
    TIoStatus s;
    {
      FileSizeLimit limit(8192);
      ASSERT_TRUE(limit.active());
      s = ExportText(file, record, list, kSeconds, kVolts);
    }
    EXPECT_EQ(s.code, EFBIG) << s.text;
    EXPECT_EQ(ReadBytes(file), previous);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"full.txt", "kept.txt"})) << "no temporary file left";
  }
}

}  // namespace
}  // namespace galvo
