// galvotrace-convert's PDF output with the Qt host's page printer: the page
// the program prints for the file, to a file, to standard output and in a
// batch, with the axes of the file's record.

#include <gtest/gtest.h>
#include <QString>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Converter.h"
#include "PdfPages.h"
#include "data/ExperimentFile.h"
#include "qt/QtPagePrinter.h"
#include "support/PrintScene.h"
#include "support/ScratchDirectory.h"

namespace galvo::testing {
namespace {

struct ConvertRun {
  int status = -1;
  std::string out;
  std::string err;
};

ConvertRun Convert(std::vector<std::string> args) {
  convert::QtPagePrinter printer;
  std::ostringstream out, err;
  ConvertRun run;
  run.status = convert::RunConverter(args, out, err, &printer);
  run.out = out.str();
  run.err = err.str();
  return run;
}

class ConvertPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i <= 1000; ++i)
      points.Append({*Real48::FromValue(i * 0.1L), *Real48::FromValue(-0.9L + 0.0016L * i)});
    record.description[2].Set("Ferrocyanide");
    ASSERT_TRUE(SaveExperiment(dir / "run.gvt", points, record).ok());
  }
  QString Q(const std::filesystem::path& p) const { return QString::fromStdString(p.string()); }

  test::ScratchDirectory dir;
  TDataPointList points;
  TMeasurementRecord record = TMeasurementRecord::Default();
};

// The page is the one Print makes after opening the file: its name in the
// header, the frame and curve where the headless page has them.
TEST_F(ConvertPdfTest, AFileBecomesThePrintedPage) {
  const ConvertRun run = Convert({(dir / "run.gvt").string(), (dir / "run.pdf").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(PdfPages(Q(dir / "run.pdf")), 1);
  const std::string text = PdfText(Q(dir / "run.pdf"));
  for (const char* line : {"Galvotrace", R"(File:\s+run\.gvt)", R"(Name:\s+Ferrocyanide)", R"(Period:\s+10\.0 ms)",
                           R"(Y Axis:\s+-1 \.\. 1 V)"})
    EXPECT_TRUE(std::regex_search(text, std::regex(line))) << line << " in\n" << text;

  TPrintScene scene;
  scene.points.assign(points.begin(), points.end());
  scene.untitled = false;
  scene.fileTitle = "run.gvt";
  const THeadlessPrint headless = PrintOnHeadless(scene, A4Printer(300));
  std::string why;
  const std::optional<Rendered> pdf = RenderAt300(Q(dir / "run.pdf"), why);
  ASSERT_TRUE(pdf) << why;
  int differences = 0, inked = 0;
  for (int y = 1536; y < 2953; ++y)  // the graph half, below its top edge
    for (int x = 236; x < 2126; ++x) {
      const bool expected = headless.Page().at(x, y) != 0xFFFFFFFFu;
      inked += expected;
      differences += pdf->Dark(x, y) != expected;
    }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(inked, 3000);
}

TEST_F(ConvertPdfTest, ToStandardOutputAndInABatch) {
  const ConvertRun out = Convert({"--to", "pdf", (dir / "run.gvt").string(), "-"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_TRUE(out.out.starts_with("%PDF-"));
  EXPECT_NE(out.out.find("%%EOF"), std::string::npos);

  const ConvertRun batch =
      Convert({"-o", (dir / "pages").string(), "--to=pdf", (dir / "run.gvt").string(), (dir / "missing.gvt").string()});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(PdfPages(Q(dir / "pages" / "run.pdf")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "pages" / "missing.pdf"));
  EXPECT_NE(batch.err.find("missing.gvt"), std::string::npos) << batch.err;
}

// Axis texts that do not read: the page is drawn on the default axes and the
// user is warned; the header shows the texts as they are.
TEST_F(ConvertPdfTest, UnreadableAxesAreWarnedOf) {
  record.timeMax.Set("long");
  ASSERT_TRUE(SaveExperiment(dir / "odd.gvt", points, record).ok());
  const ConvertRun run = Convert({(dir / "odd.gvt").string(), (dir / "odd.pdf").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "galvotrace-convert: " + (dir / "odd.gvt").string() +
                         ": warning: the time axis range \"0\" to \"long\" cannot be read; the page is drawn on the "
                         "default axis, 0 to 100 s\n");
  EXPECT_TRUE(std::regex_search(PdfText(Q(dir / "odd.pdf")), std::regex(R"(X Axis:\s+0 \.\. long)")));
}

}  // namespace
}  // namespace galvo::testing
