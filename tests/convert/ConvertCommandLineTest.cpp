// The converter's command line: which type is written where, what a wrong
// command line and an unavailable type answer, and the usage text.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "chrono/TransitionJson.h"
#include "data/CsvExport.h"
#include "data/JsonExport.h"
#include "data/TextExport.h"
#include "units/ValueParsing.h"

namespace galvo::test {
namespace {

class ConvertCommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveDataFile(dir / "run.gvt", points); }
  std::string P(const std::string& name) const { return (dir / name).string(); }

  std::span<const TDataPoint> Points() const { return {points.begin(), points.size()}; }
  std::string Csv() const { return FormatCsvExport(record, Points(), ScriptTransitions(record, Points())); }
  std::string Json() const { return FormatJsonExport(record, Points(), ScriptTransitions(record, Points())); }
  std::string Text() const {
    return FormatTextExport(record, points, *ParseTimeRange("0", "100 s"), *ParsePotentialRange("-1", "1 V"));
  }

  ScratchDirectory dir;
  TDataPointList points = RunPoints(11);
  TMeasurementRecord record = TMeasurementRecord::Default();
};

TEST_F(ConvertCommandLineTest, TypeComesFromToOrTheOutputsExtension) {
  struct Case {
    std::vector<std::string> args;
    std::string file;  // where the output is; empty: standard output
    std::string expected;
  };
  const Case cases[] = {
      {{P("run.gvt"), P("a.csv")}, "a.csv", Csv()},
      {{P("run.gvt"), P("a.TXT")}, "a.TXT", Text()},
      {{P("run.gvt"), P("a.Json")}, "a.Json", Json()},
      {{"--to", "txt", P("run.gvt"), P("b.csv")}, "b.csv", Text()},
      {{P("run.gvt"), "--to=json", P("c.dat")}, "c.dat", Json()},
      {{"-t", "CSV", P("run.gvt"), P("d")}, "d", Csv()},
      {{P("run.gvt"), "-"}, "", Csv()},
      {{"--to", "json", P("run.gvt"), "-"}, "", Json()},
      {{"--to", "txt", P("run.gvt"), "-"}, "", Text()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ConvertRun run = RunConvert(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (c.file.empty()) {
      EXPECT_EQ(run.out, c.expected);
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(ReadText(dir / c.file), c.expected);
    }
  }
}

TEST_F(ConvertCommandLineTest, BatchNamesEachOutputAfterItsInput) {
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  SaveDataFile(dir / "a" / "same.gvt", points);
  SaveDataFile(dir / "b" / "same.gvt", RunPoints(2));
  SaveDataFile(dir / "-dash.gvt", points);

  // CSV unless told; the directory is made; a second input of the same name
  // is refused rather than written over the first one's output.
  ConvertRun run = RunConvert({"-o", P("out/csv"), P("run.gvt"), P("a/same.gvt"), P("b/same.gvt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "galvotrace-convert: " + P("b/same.gvt") + ": not converted: its output " + P("out/csv/same.csv") +
                         " is already written from " + P("a/same.gvt") + "\n");
  EXPECT_EQ(ReadText(dir / "out/csv/run.csv"), Csv());
  EXPECT_EQ(ReadText(dir / "out/csv/same.csv"), Csv());

  run = RunConvert({"--to", "json", "--output-dir", P("out/json"), "--", P("-dash.gvt"), P("run.gvt")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadText(dir / "out/json/-dash.json"), Json());
  EXPECT_EQ(ReadText(dir / "out/json/run.json"), Json());

  run = RunConvert({"--to=txt", "--output-dir=" + P("out"), P("run.gvt")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadText(dir / "out/run.txt"), Text());

  // A file where the directory should be.
  run = RunConvert({"-o", P("run.gvt"), P("run.gvt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("galvotrace-convert: " + P("run.gvt") + ": nothing converted: ")) << run.err;
}

TEST_F(ConvertCommandLineTest, WrongCommandLinesAreToldWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{}, "no input file given"},
      {{P("run.gvt")}, "no output given for " + P("run.gvt") + " (a file, '-', or -o DIR)"},
      {{P("run.gvt"), P("a.csv"), P("b.csv")}, "several inputs need -o DIR for their outputs"},
      {{"-o", P("out")}, "no input file given"},
      {{P("run.gvt"), P("a.dat")},
       "cannot tell the output type from '" + P("a.dat") + "': name it .txt, .csv, .json, .xlsx or .pdf, or give --to"},
      {{P("run.gvt"), P("noextension")},
       "cannot tell the output type from '" + P("noextension") +
           "': name it .txt, .csv, .json, .xlsx or .pdf, or give --to"},
      {{"--to", "xls", P("run.gvt"), "-"}, "unknown output type 'xls': give txt, csv, json, xlsx, datapackage or pdf"},
      {{P("run.gvt"), "-", "--to"}, "option --to needs a type: txt, csv, json, xlsx, datapackage or pdf"},
      {{"-o", "-", P("run.gvt")}, "-o needs a directory; to write to standard output give one input and '-' as output"},
      {{"--output-dir=", P("run.gvt")}, "option --output-dir= needs a directory"},
      {{"-", P("a.csv")}, "'-' stands for standard output only; give the data file's name as input"},
      {{"--verbose", P("run.gvt"), "-"}, "unknown option '--verbose'"},
      {{"--to", "datapackage", P("run.gvt"), "-"}, "a data package is a directory: name one instead of '-'"},
  };
  for (const Case& c : cases) {
    const ConvertRun run = RunConvert(c.args);
    EXPECT_EQ(run.status, 2) << c.problem;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "galvotrace-convert: " + c.problem + "\nTry 'galvotrace-convert --help' for more information.\n");
  }
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"run.gvt"}));
}

TEST_F(ConvertCommandLineTest, PdfIsToldUnavailableWithStatus3AndNothingIsWritten) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {P("run.gvt"), P("page.pdf")},
           {P("run.gvt"), P("page.PDF")},
           {"--to=pdf", P("run.gvt"), "-"},
           {"--to", "pdf", "-o", P("pages"), P("run.gvt"), P("missing.gvt")},
       }) {
    const ConvertRun run = RunConvert(args);
    EXPECT_EQ(run.status, 3) << args.back();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "galvotrace-convert: PDF output is not available in this build\n");
  }
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"run.gvt"}));
}

TEST_F(ConvertCommandLineTest, HelpIsAManualPageWithTheExitStatuses) {
  for (const char* option : {"--help", "-h"}) {
    const ConvertRun run = RunConvert({P("run.gvt"), option, "--bogus"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* part :
         {"NAME\n", "\nSYNOPSIS\n", "\nDESCRIPTION\n", "\nTYPES\n", "\nOPTIONS\n", "\nEXIT STATUS\n",
          "\n    0     Every input was converted.\n", "\n    1     At least one input was not converted",
          "\n    2     The command line is wrong",
          "\n    3     The output type is not available in this build (pdf, xlsx)", "\nEXAMPLES\n",
          // Every type by its name and its extension.
          "The output type: txt, csv, json, xlsx, datapackage or pdf.", "(.txt, .csv, .json, .xlsx, .pdf,\n"})
      EXPECT_NE(run.out.find(part), std::string::npos) << part;
  }
  const ConvertRun version = RunConvert({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("galvotrace-convert (Galvotrace) ")) << version.out;
}

}  // namespace
}  // namespace galvo::test
