#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "SimTestSupport.h"

namespace galvo {
namespace {

using simtest::kIdeal;
using simtest::MeanReading;
using simtest::PrepareCurrent;
using simtest::Reading;
using simtest::SimBench;
using simtest::StartCurrent;

struct Sample {
  double t;
  double volts;
};

// One conversion every `period` seconds, as a slow acquisition would read.
std::vector<Sample> Curve(SimulatedInstrument& sim, double seconds, double period) {
  std::vector<Sample> curve;
  sim.TimersReset(1);
  sim.TimersStart(1);
  const int n = static_cast<int>(std::lround(seconds / period));
  for (int i = 0; i <= n; ++i) {
    while (sim.TimersElapsed(1) < i * period) sim.TimersDelay(period * 1000.0 / 4);
    curve.push_back({sim.TimersElapsed(1), Reading(sim)});
  }
  return curve;
}

double FirstCrossing(const std::vector<Sample>& curve, double volts) {
  for (const Sample& s : curve)
    if (s.volts >= volts) return s.t;
  return -1.0;
}

double SandTime(const CellParameters& p, double amperes) {
  const double root = 96485.332 * p.area * p.concentration * std::sqrt(std::numbers::pi * p.diffusion) / (2 * amperes);
  return root * root;
}

// Ideal, quiet instrument on the default cell.
class CellPhysics : public ::testing::Test {
 protected:
  SimBench bench{kIdeal};
  std::unique_ptr<SimulatedInstrument> sim = bench.Make();
  const CellParameters cell{};
};

TEST(CellStep, TheOhmicDropAppearsTheMomentCurrentFlows) {
  struct Case {
    double ru;
    double amperes;
  };
  for (const Case c : {Case{1000.0, 1e-4}, Case{200.0, 1e-4}, Case{50.0, -1e-3}}) {
    SCOPED_TRACE(testing::Message() << c.ru << " ohm, " << c.amperes << " A");
    SimBench bench{std::string(kIdeal) + "ru = " + std::to_string(c.ru) + "\n"};
    auto sim = bench.Make();
    PrepareCurrent(*sim, c.amperes, 0.5);  // measure mode, output at zero
    const double rest = MeanReading(*sim, 100);
    EXPECT_NEAR(rest, 0.0, 1e-4);  // the default rest potential
    sim->DacSetOutput(c.amperes / sim->VornGetRangeFullScale());
    const double step = Reading(*sim) - rest;  // 10 us later
    // The double layer has had 10 us to charge: i / (Cdl A) * 10 us, at most 7 mV at 1 mA.
    EXPECT_NEAR(step, c.amperes * c.ru, std::fabs(c.amperes) * 1e-5 / (20e-6 * 0.0707) + 1e-4);
  }
}

// Sand: tau^(1/2) = n F A C sqrt(pi D) / (2 i). The transition is read where
// the potential leaves the couple, 150 mV above E0'.
TEST_F(CellPhysics, TransitionTimeFollowsSandsEquation) {
  double tau[2] = {};
  const double amperes[2] = {1e-6, 2e-6};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(amperes[k]);
    auto s = bench.Make();
    StartCurrent(*s, amperes[k]);
    tau[k] = FirstCrossing(Curve(*s, 100.0, 0.01), cell.e0 + 0.15);
    EXPECT_NEAR(tau[k], SandTime(cell, amperes[k]), 0.05 * SandTime(cell, amperes[k]));
  }
  EXPECT_NEAR(tau[0] / tau[1], 4.0, 0.2);
}

// The default method: 1 uA for 100 s on a -1 .. 1 V axis shows the rise
// through E0' (reached at a quarter of the transition time for a fast
// couple), the transition, and the background plateau, all on the axis.
TEST_F(CellPhysics, TheDefaultMethodShowsTheWholeCurveOnItsAxes) {
  StartCurrent(*sim, 1e-6);
  const std::vector<Sample> curve = Curve(*sim, 100.0, 0.01);
  const double tau = FirstCrossing(curve, cell.e0 + 0.15);
  ASSERT_GT(tau, 30.0);
  ASSERT_LT(tau, 80.0);
  for (const Sample& s : curve) ASSERT_TRUE(s.volts > -1.0 && s.volts < 1.0) << s.t << " s: " << s.volts << " V";
  for (std::size_t i = 1; i < curve.size(); ++i) ASSERT_GE(curve[i].volts, curve[i - 1].volts - 1e-4) << curve[i].t;
  const double quarter = curve[static_cast<std::size_t>(std::lround(tau / 4 / 0.01))].volts;
  EXPECT_NEAR(quarter, cell.e0, 0.015);
  EXPECT_LT(curve[100].volts, cell.e0);          // 1 s: before E0'
  EXPECT_GT(curve.back().volts, cell.e0 + 0.4);  // 100 s: on the background
}

// The same, through the imperfect, noisy instrument the program meets.
TEST(CellDefaults, TheDefaultInstrumentKeepsTheCurveOnTheAxes) {
  SimBench bench{""};
  auto sim = bench.Make();
  StartCurrent(*sim, 1e-6);
  const std::vector<Sample> curve = Curve(*sim, 100.0, 0.1);
  const double tau = FirstCrossing(curve, 0.35);
  EXPECT_GT(tau, 30.0);
  EXPECT_LT(tau, 80.0);
  for (const Sample& s : curve) ASSERT_TRUE(s.volts > -1.0 && s.volts < 1.0) << s.t;
}

// A reduction finds no O to reduce: the potential falls at once to the
// solvent's reduction, within the axis.
TEST_F(CellPhysics, ANegativeCurrentGoesStraightToTheBackground) {
  StartCurrent(*sim, -1e-6);
  const std::vector<Sample> curve = Curve(*sim, 10.0, 0.1);
  EXPECT_LT(curve[10].volts, -0.5);
  EXPECT_GT(curve.back().volts, -1.0);
}

// Beyond its limit the galvanostat cannot drive the current: the cell is
// held there, and comes back as soon as the current reverses.
TEST(CellCompliance, WithoutBackgroundTheOutputStopsAtItsLimit) {
  SimBench bench{std::string(kIdeal) + "background = no\ncompliance = 8\n"};
  auto sim = bench.Make();
  StartCurrent(*sim, 2e-6, 10.0);
  const std::vector<Sample> curve = Curve(*sim, 40.0, 0.1);
  double highest = -100.0;
  for (const Sample& s : curve) highest = std::max(highest, s.volts);
  EXPECT_NEAR(highest, 8.0, 1e-3);
  EXPECT_NEAR(curve.back().volts, 8.0, 1e-3);
  sim->DacSetOutput(-1.0);
  sim->TimersDelay(10000.0);
  EXPECT_LT(Reading(*sim), 1.0);
}

// After the release the current stops and the cell relaxes: the potential
// no longer rises, the ohmic drop is gone, and long idle times are cheap.
TEST_F(CellPhysics, TheCellRelaxesOnceTheCurrentStops) {
  StartCurrent(*sim, 1e-6);
  sim->TimersDelay(30000.0);
  const double running = Reading(*sim);
  sim->DacSetOutput(0.0);
  sim->VornReset();
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);
  sim->TimersDelay(1000.0);
  const double soon = Reading(*sim);
  sim->TimersDelay(3600e3);
  const double later = Reading(*sim);
  EXPECT_LT(soon, running);
  EXPECT_GT(soon, running - 0.05);  // the same cell, not a fresh one
  EXPECT_LE(later, soon);
  EXPECT_GT(later, cell.rest - 0.05);
}

TEST_F(CellPhysics, NoCurrentFlowsUnlessEnabledInMeasureMode) {
  sim->VornSetRange(5);
  sim->DacSelectRangeFor(2.0);
  sim->DacSetOutput(1.0);
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);  // after reset
  sim->VornMeasureMode();
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);  // not enabled
  sim->VornEnable();
  EXPECT_NEAR(sim->FlowingCurrent(), 1e-6, 1e-10);
  sim->VornZeroMode();
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);
  sim->VornMeasureMode();
  sim->VornDisable();
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);
  sim->VornEnable();
  EXPECT_GT(sim->FlowingCurrent(), 0.0);
  sim->VornReset();
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);
}

}  // namespace
}  // namespace galvo
