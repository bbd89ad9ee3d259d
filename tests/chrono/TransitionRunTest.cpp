// Transition time (key T) on the whole program: runs of the simulated cell on
// the virtual clock, the box the command shows and the mark it draws.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

#include "chrono/Transition.h"
#include "chrono/TransitionMark.h"
#include "graph/GraphStyle.h"
#include "measure/SimAppFixture.h"
#include "platform/MessageBox.h"
#include "support/MouseScript.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

constexpr double kArea = 0.0707;     // cm2, the simulator's default electrode
constexpr double kDiffusion = 1e-5;  // cm2/s, its default diffusion coefficient
constexpr double kFormalPotential = 0.2;

// Sand's equation for the simulated cell: tau^1/2 = n F A C (pi D)^1/2 / 2 |i|.
double SandTau(double milliMolar, double amperes) {
  const double root =
      96485.33212 * kArea * milliMolar * 1e-6 * std::sqrt(std::numbers::pi * kDiffusion) / (2 * std::fabs(amperes));
  return root * root;
}

// The number after `label` in the box text.
double NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << label << "\" in\n" << text;
    return NAN;
  }
  return std::stod(text.substr(at + label.size()));
}

class TransitionRunTest : public SimAppTest {
 protected:
  // A run of `timeMax` at `current` on a cell of the given simulator lines
  // (the instrument without range errors, with its conversion noise).
  // `conf` is galvotrace.conf as the program finds it at start-up.
  void Run(const std::string& cell, const char* current, const char* timeMax, Extended period = 0.01L,
           const std::string& conf = "") {
    programConf = directory.path() / "galvotrace.conf";
    std::ofstream(programConf, std::ios::trunc) << conf;
    StartApp("errors = no\n" + cell);
    CurrentOf(window()).record.current.Set(current);
    SetAxisAndPeriod(timeMax, period);
    ASSERT_TRUE(host->SendKey(VirtualKey::R));
    ASSERT_TRUE(host->MessageBoxes().empty()) << host->MessageBoxes().front().text;
  }
  // Key T; the text of the box it shows.
  std::string PressT() {
    const std::size_t before = host->MessageBoxes().size();
    EXPECT_TRUE(host->SendKey(VirtualKey::T));
    EXPECT_EQ(host->MessageBoxes().size(), before + 1);
    if (host->MessageBoxes().size() != before + 1) return {};
    EXPECT_EQ(host->MessageBoxes().back().caption, "Transition time");
    return host->MessageBoxes().back().text;
  }
  static constexpr const char* kCellConstants = "cell_n = 1\ncell_area_cm2 = 0.0707\ncell_diffusion_cm2_s = 1e-5\n";
  // Pixels of the mark's colour in the graph's column at time t.
  int MarkPixelsAt(Extended t) {
    const TColour colour = TransitionMarkColour(GraphStyleOf(StateOf(window()).settings));
    const TRect& r = StateOf(window()).graph.GraphRect();
    const int x = StateOf(window()).graph.X(t);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) n += host->Pixels().at(x, y) == colour.Argb();
    return n;
  }
  int MarkPixels() {
    const TColour colour = TransitionMarkColour(GraphStyleOf(StateOf(window()).settings));
    const PixelBuffer& p = host->Pixels();
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) n += p.at(x, y) == colour.Argb();
    return n;
  }
};

struct TCellCase {
  const char* name;
  const char* cell;  // simulator settings
  double milliMolar;
  const char* current;
  double amperes;
  const char* timeMax;
  double tauTolerance;  // share of Sand's tau
  bool reversible;      // E(tau/4) is then E0'
};

// Reversible: tau within 2 % of Sand's equation and E(tau/4) within 10 mV of
// E0'; slow electron transfer (k0 a hundred and a thousand times smaller):
// tau within 5 %. The steepest rise lies 2 to 8 % after tau here.
constexpr TCellCase kCells[] = {
    {"default cell", "", 0.4, "1 uA", 1e-6, "100 s", 0.02, true},
    {"1 mM, 5 uA", "concentration = 1\n", 1.0, "5 uA", 5e-6, "25 s", 0.02, true},
    {"2 mM, 5 uA", "concentration = 2\n", 2.0, "5 uA", 5e-6, "100 s", 0.02, true},
    {"5 mM, 20 uA", "concentration = 5\n", 5.0, "20 uA", 20e-6, "40 s", 0.02, true},
    {"1 mM, 2 uA", "concentration = 1\n", 1.0, "2 uA", 2e-6, "150 s", 0.02, true},
    {"reduction, 1 mM, -5 uA", "concentration = 1\nrest_potential = 0.4\n", 1.0, "-5 uA", -5e-6, "25 s", 0.02, true},
    {"k0 1e-4, 1 mM, 3 uA", "concentration = 1\nk0 = 1e-4\n", 1.0, "3 uA", 3e-6, "70 s", 0.05, false},
    {"k0 1e-5, 2 mM, 10 uA", "concentration = 2\nk0 = 1e-5\n", 2.0, "10 uA", 10e-6, "25 s", 0.05, false},
    {"k0 1e-5, 0.4 mM, 1 uA", "k0 = 1e-5\n", 0.4, "1 uA", 1e-6, "100 s", 0.05, false},
};

TEST_F(TransitionRunTest, TauQuarterPotentialAndConcentrationOnTheSimulatedCell) {
  for (const TCellCase& c : kCells) {
    SCOPED_TRACE(c.name);
    Run(c.cell, c.current, c.timeMax, 0.01L, kCellConstants);
    const std::string box = PressT();
    const double sand = SandTau(c.milliMolar, c.amperes);
    const double tau = NumberAfter(box, "Transition time: ");
    EXPECT_NEAR(tau / sand, 1.0, c.tauTolerance) << box;
    if (c.reversible) {
      EXPECT_NEAR(NumberAfter(box, "E(tau/4): "), kFormalPotential, 0.010) << box;
    }
    // The concentration follows tau^1/2, so it misses by half tau's share
    // (and the box's three digits).
    EXPECT_NEAR(NumberAfter(box, "Concentration: ") / c.milliMolar, 1.0, c.tauTolerance / 2 + 0.005) << box;
    EXPECT_NEAR(NumberAfter(box, "i tau^1/2: "), std::fabs(c.amperes) * std::sqrt(tau),
                2e-3 * std::fabs(c.amperes) * std::sqrt(tau));
    EXPECT_NE(box.find("\nMethod: least-squares wave fit"), std::string::npos) << box;
    EXPECT_EQ(host->MessageBoxes().back().style, mb::kOkInformation);
  }
}

// The steepest rise is no transition time: on the default cell it lies
// several per cent after Sand's tau, which the fit meets within 2 %.
TEST_F(TransitionRunTest, TheFitNotTheSteepestRiseGivesTau) {
  Run("", "1 uA", "100 s");
  const auto search = FindTransition({PointsOf(window()).begin(), PointsOf(window()).size()}, 1);
  ASSERT_TRUE(search.found);
  const Extended sand = SandTau(0.4, 1e-6);
  EXPECT_GT(search.found->steepestRise / sand, 1.03L);
  EXPECT_NEAR(static_cast<double>(search.found->tau / sand), 1.0, 0.02);
}

struct TNoneCase {
  const char* name;
  const char* cell;
  const char* current;
  const char* timeMax;
  Extended period;
  const char* box;
};

TEST_F(TransitionRunTest, NoTransitionIsToldWithItsReason) {
  const TNoneCase cases[] = {
      {"resistor", "load = resistor\n", "1 uA", "10 s", 0.01L, "No transition found: the curve is flat"},
      {"run stopped at 0.7 tau", "", "1 uA", "40 s", 0.01L, "No transition found: the run stopped before it"},
      {"reduction without O", "", "-1 uA", "20 s", 0.01L, "No transition found: no steep rise follows a wave"},
      {"ten points", "", "1 uA", "90 ms", 0.01L, "No transition found: too few points"},
  };
  for (const TNoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.cell, c.current, c.timeMax, c.period);
    EXPECT_EQ(PressT(), c.box);
    EXPECT_EQ(host->MessageBoxes().back().style, mb::kOkExclamation);
    EXPECT_EQ(MarkPixels(), 0);
  }
  // A program without points.
  StartApp();
  EXPECT_EQ(PressT(), "No transition found: too few points");
}

// A run a potential limit or the time axis stops in the rise, right after
// the transition, has it.
TEST_F(TransitionRunTest, ARunStoppedInTheRiseHasItsTransition) {
  Run("", "1 uA", "60 s");
  const std::string box = PressT();
  EXPECT_NEAR(NumberAfter(box, "Transition time: ") / SandTau(0.4, 1e-6), 1.0, 0.02) << box;
  EXPECT_EQ(host->MessageBoxes().back().style, mb::kOkInformation);
}

TEST_F(TransitionRunTest, WithoutCellConstantsThereIsNoConcentration) {
  Run("", "1 uA", "100 s");
  const std::string box = PressT();
  EXPECT_EQ(box.find("Concentration"), std::string::npos) << box;
  EXPECT_NE(box.find("Transition time: "), std::string::npos) << box;
}

// A bad value in galvotrace.conf is told at start-up with file and line
// (Run fails on any box before the run), and the concentration waits for
// good constants; T tells nothing more of it.
TEST_F(TransitionRunTest, ABadCellConstantIsToldAtStartUpAndIgnored) {
  programConf = directory.path() / "galvotrace.conf";
  std::ofstream(programConf) << "cell_n = 1\ncell_area_cm2 = -0.07\ncell_diffusion_cm2_s = 1e-5\n";
  StartApp("errors = no\n");
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text,
            programConf.string() + ":2: cell_area_cm2 = -0.07: not a positive number; the value is ignored");
  host->ClearMessageBoxes();
  CurrentOf(window()).record.current.Set("1 uA");
  SetAxisAndPeriod("100 s", 0.01L);
  ASSERT_TRUE(host->SendKey(VirtualKey::R));
  // The file mended after start-up is not read again by T.
  std::ofstream(programConf, std::ios::trunc) << kCellConstants;
  const std::string box = PressT();
  EXPECT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(box.find("Concentration"), std::string::npos) << box;
}

// The mark stays through every repaint while the points are those it was
// found on, and is gone once they change, whatever changed them.
TEST_F(TransitionRunTest, TheMarkLastsUntilTheDataChange) {
  const char* const changes[] = {"New", "another run", "a corrected point"};
  for (const std::string change : changes) {
    SCOPED_TRACE(change);
    Run("", "1 uA", "100 s");
    PressT();
    ASSERT_TRUE(StateOf(window()).transition.Shown());
    const Extended tau = StateOf(window()).transition.Time();
    EXPECT_GT(MarkPixelsAt(tau),
              StateOf(window()).graph.GraphRect().bottom - StateOf(window()).graph.GraphRect().top - 10);
    EXPECT_EQ(MarkPixels(), MarkPixelsAt(tau));  // one column, nowhere else
    host->Resize(900, 650);
    host->PumpPaint();
    EXPECT_GT(MarkPixelsAt(tau), 0) << "after a repaint";
    if (change == "New") {
      host->AnswerNextMessageBox(mb::kIdNo);
      host->SendCommand(cmd::kNew);
    } else if (change == "another run") {
      host->AnswerNextMessageBox(mb::kIdNo);
      host->SendKey(VirtualKey::R);
    } else {
      // Mark a point, then Shift and a click moves it to the cursor.
      const TRect& r = StateOf(window()).graph.GraphRect();
      const int x = StateOf(window()).graph.X(20);
      LeftPress(*host, x, (r.top + r.bottom) / 2);
      LeftPress(*host, x, r.top + 10, true);
    }
    host->PumpPaint();
    EXPECT_EQ(MarkPixels(), 0);
    EXPECT_FALSE(StateOf(window()).transition.Shown());
  }
}

}  // namespace
}  // namespace galvo::testing
