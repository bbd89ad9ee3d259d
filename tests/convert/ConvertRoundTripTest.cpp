// What the converter makes of files the program writes: the program's own
// points to the last bit, and the program's own text export to the last byte.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "data/TextExport.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

using galvo::test::ConvertRun;
using galvo::test::ReadCsv;
using galvo::test::ReadDouble;
using galvo::test::ReadText;
using galvo::test::RunConvert;

// Lets the application write files through its own commands, converts them and compares the two
// results. The first test saves extreme values as a data file and reads them back from the CSV and
// JSON outputs as exact numbers. The second goes the other way: it prepares a data file, has the
// application export it as text and requires the converter's text to be identical. Both sides work
// in the same scratch directory, and SaveAs and Open answer the file dialogs.
class ConvertRoundTripTest : public AppTest {
 protected:
  std::filesystem::path File(const std::string& name) const { return directory.path() / name; }

  // The answer is queued before the command that opens the dialog. The filter index selects the
  // format: these tests use 1 for the data file and 2 for the text export.
  void SaveAs(const std::filesystem::path& file, int filterIndex) {
    host->CommonDialogsScript().AnswerSaveFile(file.string(), filterIndex);
    host->SendCommand(104);
  }
  void Open(const std::filesystem::path& file) {
    host->CommonDialogsScript().AnswerOpenFile(file.string());
    host->SendCommand(102);
  }
};

// The numbers of one JSON array, read back.
std::vector<double> JsonArray(const std::string& json, const std::string& name) {
  // Matches the name together with its spacing and opening bracket, so the same word elsewhere in
  // the file is not taken for the array.
  const std::size_t start = json.find("\"" + name + "\": [");
  EXPECT_NE(start, std::string::npos) << name;
  // A failed EXPECT does not leave the function, so this return keeps the searches below from
  // starting at npos.
  if (start == std::string::npos) return {};
  const std::size_t open = json.find('[', start) + 1;
  const std::size_t close = json.find(']', open);
  std::vector<double> values;
  for (std::size_t at = open; at < close;) {
    // The last number has no comma before the bracket, so the end is capped at close. This also
    // covers a search that finds no comma, since npos is the largest value, and one that finds a
    // comma belonging to later text.
    const std::size_t end = std::min(json.find(',', at), close);
    values.push_back(ReadDouble(std::string_view(json).substr(at, end - at)));
    at = end + 1;
  }
  return values;
}

// A Real48 has a 40-bit significand and an 8-bit exponent, both of which fit in a double. The cast
// is therefore exact, and comparing doubles compares the stored values.
double Bits(const Real48& r) { return static_cast<double>(r.Value()); }

TEST_F(ConvertRoundTripTest, FileSavedByTheProgramGivesItsPointsToTheLastBit) {
  StartApp();
  // A run's points, then values of every exponent and both signs: the
  // shortest texts must carry each of them exactly.
  TDataPointList& points = PointsOf(window());
  points.Clear();
  for (int i = 0; i < 1000; ++i)
    points.Append({*Real48::FromValue(0.01L * i), *Real48::FromValue(0.2L + 0.6L * std::sin(0.01L * i))});
  // The fixed seed gives the same values on each run, so a failing index can be reproduced.
  std::mt19937 random(7);
  // Exponent 0 is left out because it stands for the value zero in this format. With the 1000
  // points above, the list comes to 1255.
  for (int e = 1; e <= 255; ++e) {
    std::array<std::uint8_t, 12> b{};
    for (auto& x : b) x = static_cast<std::uint8_t>(random());
    // Byte 0 of a Real48 is its exponent, while the random bytes supply sign and significand. The
    // potential gets 256 - e, so the point with the smallest time has the largest potential
    // exponent, 1 against 255, and the pairing reverses towards the end.
    b[0] = static_cast<std::uint8_t>(e);
    b[6] = static_cast<std::uint8_t>(256 - e);
    points.Append({Real48::FromBytes(b.data()), Real48::FromBytes(b.data() + 6)});
  }
  // The points were put into the list directly, so the flag is set by hand. Finding it cleared
  // after the command is the evidence that the save took place.
  FilesOf(window()).modified = true;
  SaveAs(File("run.gvt"), 1);
  ASSERT_FALSE(FilesOf(window()).modified) << "the program saved the file";

  const ConvertRun csvRun = RunConvert({File("run.gvt").string(), File("run.csv").string()});
  const ConvertRun jsonRun = RunConvert({File("run.gvt").string(), File("run.json").string()});
  ASSERT_EQ(csvRun.status, 0) << csvRun.err;
  ASSERT_EQ(jsonRun.status, 0) << jsonRun.err;
  EXPECT_EQ(csvRun.err + jsonRun.err, "");

  const galvo::test::CsvData csv = ReadCsv(ReadText(File("run.csv")));
  EXPECT_EQ(csv.header, "time_s,potential_V");
  const std::string json = ReadText(File("run.json"));
  const std::vector<double> jsonTime = JsonArray(json, "time_s");
  const std::vector<double> jsonPotential = JsonArray(json, "potential_V");
  // The sizes are asserted first because the loop indexes all the lists by the same i.
  ASSERT_EQ(csv.time.size(), points.size());
  ASSERT_EQ(jsonTime.size(), points.size());
  ASSERT_EQ(jsonPotential.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(csv.time[i], Bits(points[i].time)) << i;
    EXPECT_EQ(csv.potential[i], Bits(points[i].potential)) << i;
    EXPECT_EQ(jsonTime[i], Bits(points[i].time)) << i;
    EXPECT_EQ(jsonPotential[i], Bits(points[i].potential)) << i;
  }
  // The period comes back exactly too.
  const std::string period = "# period_s,";
  const auto line = std::find_if(csv.comments.begin(), csv.comments.end(),
                                 [&](const std::string& c) { return c.starts_with(period); });
  ASSERT_NE(line, csv.comments.end());
  // Only the text after the prefix is parsed, and it must equal the period of the application's
  // current record, not a rounded form of it.
  EXPECT_EQ(ReadDouble(std::string_view(*line).substr(period.size())), Bits(CurrentOf(window()).record.period));
}

// Each case is opened and exported by a freshly started program without a
// configuration file, the way the converter writes it.
TEST_F(ConvertRoundTripTest, TextIsTheProgramsOwnExportByteForByte) {
  struct Case {
    const char* name;
    const char* timeMin;
    const char* timeMax;
    const char* potentialMin;
    const char* potentialMax;
    std::size_t warnings;
  };
  // A warning is counted for each axis, not for each text. In "no-time-unit" the upper time limit
  // lacks its unit, which gives one. In "neither-axis" the time range runs from 5 to 5 s and so is
  // empty, and the potential limits are unreadable, which gives two.
  const Case cases[] = {
      {"defaults", "0", "100 s", "-1", "1 V", 0},
      {"minutes-and-millivolts", "0", "2 min", "-500", "500 mV", 0},
      {"microseconds-and-kilovolts", "10 us", "1500 us", "-0.002", "0.0015 kV", 0},
      // Texts the program cannot read keep the default method's axes.
      {"no-time-unit", "0", "100", "-1", "1 V", 1},
      {"neither-axis", "5", "5 s", "x", "1 Q", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMeasurementRecord record = TMeasurementRecord::Default();
    record.timeMin.Set(c.timeMin);
    record.timeMax.Set(c.timeMax);
    record.potentialMin.Set(c.potentialMin);
    record.potentialMax.Set(c.potentialMax);
    // The same step is passed to RunPoints below, so the record describes the spacing of its
    // points.
    record.period = *Real48::FromValue(0.0125L);
    record.description[0].Set("2024.03.01");
    record.description[1].Set("9:05:03");
    record.description[2].Set("Zn/ZnSO\xB2 \x80 \xE9");  // Windows-1252 bytes, carried as they are
    record.description[9].Set("last line");
    const std::filesystem::path data = File(std::string(c.name) + ".gvt");
    galvo::test::SaveDataFile(data, galvo::test::RunPoints(1601, 0.0125L), record);

    StartApp();
    Open(data);
    // Checks that the file was really loaded before its export is taken as the reference.
    ASSERT_EQ(PointsOf(window()).size(), 1601u);
    ASSERT_TRUE(host->MessageBoxes().empty()) << host->MessageBoxes()[0].text;
    SaveAs(File(std::string(c.name) + "-program.txt"), 2);

    const std::filesystem::path converted = File(std::string(c.name) + ".txt");
    const ConvertRun run = RunConvert({data.string(), converted.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.ErrLines().size(), c.warnings) << run.err;
    for (const std::string& line : run.ErrLines()) {
      EXPECT_TRUE(line.starts_with("galvotrace-convert: " + data.string() + ": warning: the ")) << line;
      EXPECT_NE(line.find("cannot be read; the text is written on the default axis"), std::string::npos) << line;
    }
    const std::string program = ReadText(File(std::string(c.name) + "-program.txt"));
    // Guards the comparison below: two empty or nearly empty files would also be equal. The export
    // must exceed 19 bytes for each of the 1601 points, 30419 in all.
    ASSERT_GT(program.size(), 1601u * 19);
    EXPECT_EQ(ReadText(converted), program);
  }
}

}  // namespace
}  // namespace galvo::testing
