// Reference curves: earlier runs read from data files and drawn under the
// curve, on the screen and on the printed page, in colours of their own;
// never part of any file the program writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/DataPoint.h"
#include "data/ExperimentFile.h"
#include "graph/ComparisonLegend.h"
#include "graph/ReferenceCurves.h"
#include "measure/SimAppFixture.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "support/ScratchDirectory.h"

namespace galvo::testing {
namespace {

namespace fs = std::filesystem;

TEST(ReferenceColours, FourDistinctColoursNoneOfTheGraphSetup) {
  const TColour blue = kReferencePalette[0].colour, red = kReferencePalette[1].colour,
                green = kReferencePalette[2].colour, magenta = kReferencePalette[3].colour;
  const TGraphStyle styles[] = {
      {},  // black curve and grid on white
      {PenStyle::Dot, 10, blue, colours::kBlack, colours::kWhite},
      {PenStyle::Dot, 10, blue, red, green},  // the setup takes the first three
      {PenStyle::Dot, 10, magenta, green, red},
  };
  for (const TGraphStyle& style : styles) {
    TReferenceCurves references;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
      const TReferenceCurve* added = references.Add("run" + std::to_string(i), {}, style);
      ASSERT_NE(added, nullptr);
      EXPECT_NE(added->colour, style.line);
      EXPECT_NE(added->colour, style.mark);
      EXPECT_NE(added->colour, style.background);
      EXPECT_NE(ReferenceColourName(added->colour), "colour");
      EXPECT_TRUE(seen.insert(added->colour.Argb()).second) << i;
    }
    EXPECT_TRUE(references.Full());
    EXPECT_EQ(references.Add("fifth", {}, style), nullptr);
    EXPECT_EQ(references.Curves().size(), 4u);
  }
}

TEST(ReferenceColours, AChangedSetupMovesOnlyTheCurveWhoseColourItTook) {
  TReferenceCurves references;
  references.Add("a.gvt", {}, {});
  references.Add("b.gvt", {}, {});
  const TColour a = references.Curves()[0].colour, b = references.Curves()[1].colour;
  EXPECT_FALSE(references.Recolour({}));
  TGraphStyle style;
  style.background = a;
  EXPECT_TRUE(references.Recolour(style));
  EXPECT_NE(references.Curves()[0].colour, a);
  EXPECT_NE(references.Curves()[0].colour, b);
  EXPECT_NE(references.Curves()[0].colour, style.line);
  EXPECT_EQ(references.Curves()[1].colour, b);
  EXPECT_EQ(ReferenceLegend(references), std::string(ReferenceColourName(references.Curves()[0].colour)) + ": a.gvt\n" +
                                             std::string(ReferenceColourName(b)) + ": b.gvt");
}

class ComparisonTest : public SimAppTest {
 protected:
  void SetUp() override {
    journalDirectory = directory.path() / "journal";
    StartApp();
  }
  HeadlessCommonDialogs& Dialogs() { return host->CommonDialogsScript(); }

  // A data file of a run at a constant potential over the default 0 .. 100 s.
  fs::path WriteRun(const std::string& name, Extended potential, int count = 101) {
    std::vector<TDataPoint> run;
    for (int i = 0; i < count; ++i)
      run.push_back({*Real48::FromValue(static_cast<Extended>(i)), *Real48::FromValue(potential)});
    TDataPointList list;
    FillPointList(run, list);
    const fs::path file = directory.path() / name;
    EXPECT_TRUE(SaveExperiment(file, list, TMeasurementRecord::Default()).ok());
    return file;
  }
  void CompareWith(const fs::path& file) {
    Dialogs().AnswerOpenFile(file.string());
    host->SendCommand(cmd::kCompareWith);
  }
  int Count(const PixelBuffer& pixels, TColour colour, const TRect& within) const {
    int n = 0;
    for (int y = within.top; y < within.bottom; ++y)
      for (int x = within.left; x < within.right; ++x) n += pixels.row(y)[x] == colour.Argb();
    return n;
  }
  TColour Reference(std::size_t i) { return StateOf(window()).references.Curves()[i].colour; }
  const TRect& Graph() { return StateOf(window()).graph.GraphRect(); }
  std::map<std::string, std::vector<std::uint8_t>> FilesIn(const fs::path& dir) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    // A journal's name is its own; its bytes are what counts.
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().extension().string()] = test::ReadBytes(e.path());
    return files;
  }
};

TEST_F(ComparisonTest, AReferenceCurveIsDrawnUnderTheCurveOnScreenAndPageUntilCleared) {
  // The measured curve lies on the reference for its first half.
  std::vector<TDataPoint> live;
  for (int i = 0; i <= 50; ++i)
    live.push_back({*Real48::FromValue(static_cast<Extended>(i)), *Real48::FromValue(0.5L)});
  FillPointList(live, PointsOf(window()));
  CompareWith(WriteRun("earlier.gvt", 0.5L));
  host->PumpPaint();

  ASSERT_EQ(StateOf(window()).references.Curves().size(), 1u);
  const TColour colour = Reference(0);
  // The legend in the graph names it; no box has to be dismissed.
  EXPECT_TRUE(host->MessageBoxes().empty());

  const PixelBuffer& screen = host->Pixels();
  const TGraphView& g = StateOf(window()).graph;
  const int y = g.Y(0.5L);
  const TRect underCurve{g.X(0) + 1, y, g.X(50) - 1, y + 1};
  const TRect beyondCurve{g.X(51), y, g.X(99), y + 1};
  const TColour line = StateOf(window()).curvePen.colour;
  ASSERT_NE(line, colour);
  EXPECT_EQ(Count(screen, line, underCurve), underCurve.Width()) << "the curve is drawn over the reference";
  EXPECT_EQ(Count(screen, colour, beyondCurve), beyondCurve.Width());
  // Nothing of it outside its row but the legend: its line and the file's
  // name in its colour, at the graph's top right.
  const TRect legend = ComparisonLegendBox(*host->ClientSurface(), Graph(), StateOf(window()).references.Curves());
  ASSERT_LT(legend.bottom, y);
  EXPECT_GT(legend.left, (Graph().left + Graph().right) / 2);
  EXPECT_GT(Count(screen, colour, legend), 30);
  EXPECT_EQ(Count(screen, colour, Graph()),
            Count(screen, colour, {Graph().left, y, Graph().right, y + 1}) + Count(screen, colour, legend));

  Dialogs().AnswerPrint();
  host->SendCommand(cmd::kPrint);
  ASSERT_EQ(Dialogs().PrintRequests().size(), 1u);
  const PixelBuffer& page = Dialogs().PrintRequests()[0]->pages.at(0);
  EXPECT_GT(Count(page, colour, {0, 0, page.width(), page.height()}), 100);
  // The flat curve lights one row, the legend's line another; the name's
  // glyphs many more.
  std::set<int> rows;
  for (int r = 0; r < page.height(); ++r)
    if (Count(page, colour, {0, r, page.width(), r + 1}) > 0) rows.insert(r);
  EXPECT_GE(rows.size(), 6u) << "a legend on the page";

  host->SendCommand(cmd::kClearComparison);
  host->PumpPaint();
  EXPECT_TRUE(StateOf(window()).references.empty());
  EXPECT_EQ(Count(host->Pixels(), colour, Graph()), 0);
  EXPECT_EQ(Count(host->Pixels(), line, underCurve), underCurve.Width());
}

TEST_F(ComparisonTest, FourRunsAtMostEachInItsOwnColour) {
  const Extended levels[] = {-0.6L, -0.2L, 0.2L, 0.6L};
  for (int i = 0; i < 4; ++i) CompareWith(WriteRun("run" + std::to_string(i) + ".gvt", levels[i]));
  host->PumpPaint();
  ASSERT_EQ(StateOf(window()).references.Curves().size(), 4u);
  const TGraphView& g = StateOf(window()).graph;
  for (int i = 0; i < 4; ++i) {
    const int y = g.Y(levels[i]);
    EXPECT_EQ(Count(host->Pixels(), Reference(static_cast<std::size_t>(i)), {g.X(1), y, g.X(99), y + 1}),
              g.X(99) - g.X(1))
        << i;
  }
  const std::size_t openRequests = Dialogs().OpenFileRequests().size();
  host->SendCommand(cmd::kCompareWith);
  EXPECT_EQ(Dialogs().OpenFileRequests().size(), openRequests) << "no dialog for a fifth";
  EXPECT_EQ(host->MessageBoxes().back().text,
            "Four runs are compared already; clear the comparison to compare others.");
  EXPECT_EQ(StateOf(window()).references.Curves().size(), 4u);
}

TEST_F(ComparisonTest, AFileThatCannotBeReadIsToldAsOpenTellsItAndNothingIsShown) {
  const fs::path damaged = directory.path() / "damaged.gvt";
  test::WriteBytes(damaged, std::vector<std::uint8_t>(40, 0x55));
  CompareWith(damaged);
  EXPECT_TRUE(StateOf(window()).references.empty());
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const THeadlessMessageBox compared = host->MessageBoxes()[0];

  Dialogs().AnswerOpenFile(damaged.string());
  host->SendKey(VirtualKey::F2);
  ASSERT_EQ(host->MessageBoxes().size(), 2u);
  EXPECT_EQ(compared.text, host->MessageBoxes()[1].text);
  EXPECT_EQ(compared.style, host->MessageBoxes()[1].style);
  EXPECT_EQ(compared.text.rfind("Cannot read the data file\n", 0), 0u);
}

TEST_F(ComparisonTest, TheMouseMarksAndCorrectsOnlyTheMeasuredCurve) {
  std::vector<TDataPoint> live;
  for (int i = 0; i <= 100; ++i)
    live.push_back({*Real48::FromValue(static_cast<Extended>(i)), *Real48::FromValue(-0.5L)});
  FillPointList(live, PointsOf(window()));
  CompareWith(WriteRun("earlier.gvt", 0.5L));
  host->PumpPaint();
  const std::vector<TDataPoint> reference = StateOf(window()).references.Curves()[0].points;
  const TGraphView& g = StateOf(window()).graph;

  // A click on the reference curve marks the measured point at that time.
  host->SendMouse({MouseAction::LeftDown, g.X(30), g.Y(0.5L)});
  ASSERT_TRUE(StateOf(window()).marks.firstMarkPresent);
  EXPECT_EQ(StateOf(window()).marks.firstIndex, 30);
  host->SendMouse({MouseAction::LeftDown, g.X(30), g.Y(0.25L), true});
  EXPECT_NE(PointsOf(window())[30].potential, live[30].potential) << "the measured point is corrected";
  const std::vector<TDataPoint> after = StateOf(window()).references.Curves()[0].points;
  ASSERT_EQ(after.size(), reference.size());
  for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i].potential, reference[i].potential) << i;
}

// Saved, exported and journaled bytes are those of the same experiment with
// no comparison at all.
TEST_F(ComparisonTest, ReferenceCurvesAreInNoFileTheProgramWrites) {
  StateOf(window()).wallClock = [] { return TCivilTime{2026, 12, 26, 3, 0, 0}; };
  SetAxisAndPeriod("2 s", 0.02L);
  int shownDuringRun = -1;
  host->OnProcessEvents([&](int) {
    if (shownDuringRun < 0 && !StateOf(window()).references.empty())
      shownDuringRun = Count(host->Pixels(), Reference(0), Graph());
    return false;
  });
  const auto writeAll = [&](const std::string& tag) {
    FilesOf(window()).modified = false;
    host->SendCommand(cmd::kRun);
    JournalOf(window()).Sync();
    auto files = FilesIn(journalDirectory);
    Dialogs().AnswerSaveFile((directory.path() / (tag + ".gvt")).string(), 1);
    host->SendCommand(cmd::kSaveAs);
    Dialogs().AnswerSaveFile((directory.path() / (tag + ".txt")).string(), 2);
    host->SendCommand(cmd::kSaveAs);
    files["data"] = test::ReadBytes(directory.path() / (tag + ".gvt"));
    files["text"] = test::ReadBytes(directory.path() / (tag + ".txt"));
    return files;
  };
  const auto without = writeAll("without");
  ASSERT_FALSE(without.at("data").empty());
  ASSERT_FALSE(without.at("text").empty());
  ASSERT_GT(without.size(), 2u) << "a journal was written";

  CompareWith(WriteRun("earlier.gvt", 0.25L, 16001));
  ASSERT_EQ(StateOf(window()).references.Curves().size(), 1u);
  const auto with = writeAll("with");
  EXPECT_EQ(with, without);
  EXPECT_GT(shownDuringRun, 100) << "the live curve is drawn over the earlier run";
  EXPECT_EQ(PointsOf(window()).size(), 101u);
}

}  // namespace
}  // namespace galvo::testing
