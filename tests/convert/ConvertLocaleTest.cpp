// A locale with a decimal comma changes nothing the converter writes, in
// the library and in the program started with LC_ALL set to it.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "ConvertTestSupport.h"
#include "chrono/TransitionJson.h"
#include "data/CsvExport.h"
#include "support/CommaLocale.h"

namespace galvo::test {
namespace {

TMeasurementRecord AxisRecord() {
  TMeasurementRecord r = TMeasurementRecord::Default();
  r.timeMin.Set("0");
  r.timeMax.Set("2 min");
  r.potentialMin.Set("-0.5");
  r.potentialMax.Set("1.5 V");
  r.period = *Real48::FromValue(0.0075L);
  r.description[2].Set(
      "Pr\xFC"
      "fung 1,5");
  return r;
}

constexpr std::array<const char*, 3> kTypes = {"txt", "csv", "json"};

TEST(ConvertLocaleTest, CommaLocaleChangesNoOutput) {
  ScratchDirectory dir;
  SaveDataFile(dir / "run.gvt", RunPoints(2001, 0.0075L), AxisRecord());
  std::array<std::string, kTypes.size()> plain;
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    const ConvertRun run = RunConvert({"--to", kTypes[i], (dir / "run.gvt").string(), "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    plain[i] = run.out;
  }
  ASSERT_NE(plain[1].find("0.0075"), std::string::npos) << "the numbers have decimals to be changed";

  galvo::testing::CommaLocale comma;
  GALVO_REQUIRE_COMMA_LOCALE(comma);
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    const ConvertRun run = RunConvert({"--to", kTypes[i], (dir / "run.gvt").string(), "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, plain[i]) << kTypes[i];
  }
}

// The program itself, as a script starts it: LC_ALL for German, a batch
// with a missing file, and a conversion to standard output.
TEST(ConvertLocaleTest, ProgramUnderAGermanLocaleWritesWhatTheLibraryWrites) {
  ScratchDirectory dir;
  const TDataPointList points = RunPoints(1001);
  SaveDataFile(dir / "run.gvt", points, AxisRecord());
  const std::string expected = FormatCsvExport(AxisRecord(), std::span<const TDataPoint>(points.begin(), points.size()),
                                               ScriptTransitions(AxisRecord(), {points.begin(), points.size()}));
  const std::string program = GALVO_CONVERT_PROGRAM;
  auto start = [&](const std::string& args, const char* out, const char* err) {
    const std::string command = "LC_ALL=de_DE.UTF-8 '" + program + "' " + args + " >'" + (dir / out).string() +
                                "' 2>'" + (dir / err).string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    return WEXITSTATUS(status);
  };
  const std::string run = "'" + (dir / "run.gvt").string() + "'";
  const std::string missing = "'" + (dir / "missing.gvt").string() + "'";

  EXPECT_EQ(start(run + " -", "stdout.csv", "stderr.txt"), 0);
  EXPECT_EQ(ReadText(dir / "stdout.csv"), expected);
  EXPECT_EQ(ReadText(dir / "stderr.txt"), "");

  EXPECT_EQ(start("-o '" + (dir / "out").string() + "' " + missing + " " + run, "stdout.txt", "stderr.txt"), 1);
  EXPECT_EQ(ReadText(dir / "out" / "run.csv"), expected);
  EXPECT_EQ(ReadText(dir / "stdout.txt"), "");
  // The system's words may be German; the line names the file.
  const std::string err = ReadText(dir / "stderr.txt");
  EXPECT_TRUE(err.starts_with("galvotrace-convert: " + (dir / "missing.gvt").string() + ": ")) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

  EXPECT_EQ(start("--help", "help.txt", "stderr.txt"), 0);
  EXPECT_NE(ReadText(dir / "help.txt").find("EXIT STATUS"), std::string::npos);
  const std::string page = "'" + (dir / "page.pdf").string() + "'";
#if GALVO_CONVERT_PROGRAM_PRINTS
  // The printed page, without a display, and Qt says nothing on standard error.
  EXPECT_EQ(start(run + " " + page, "stdout.txt", "stderr.txt"), 0);
  EXPECT_TRUE(ReadText(dir / "page.pdf").starts_with("%PDF-"));
  EXPECT_EQ(ReadText(dir / "stderr.txt"), "");
#else
  EXPECT_EQ(start(run + " " + page, "stdout.txt", "stderr.txt"), 3);
#endif
  EXPECT_EQ(start("--to", "stdout.txt", "stderr.txt"), 2);
}

}  // namespace
}  // namespace galvo::test
