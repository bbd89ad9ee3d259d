// The transition analysis against chronopotentiograms made from the
// diffusion equations (TextbookCurve.h): Sand's tau, the reversal's t1/3,
// and what the double layer, noise, sparse or averaged points, a run's early
// end, a bad reading and a second process do to them.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "TextbookCurve.h"
#include "chrono/ChargingFit.h"
#include "chrono/ReverseTransition.h"
#include "chrono/StepCurve.h"
#include "chrono/Transition.h"

namespace galvo::testing {
namespace {

constexpr double kAmperes = 6e-6;        // 1 mM: tau 10.2 s
constexpr double kCdl = 20e-6 * 0.0707;  // 20 uF/cm2

TTextbookCell Cell(double cdl = kCdl, double k0 = 0) {
  TTextbookCell cell;
  cell.couples[0].k0 = k0;
  cell.cdlFarads = cdl;
  cell.restPotential = -0.1;
  return cell;
}

double Tau() { return SandTau(Cell(), 1, kAmperes); }

TStepTransitions Analyse(const std::vector<TDataPoint>& points, double amperes = kAmperes) {
  TCurrentStep step;
  step.endPoint = points.size();
  step.amperes = amperes;
  return FindStepTransitions(points, step);
}

// The first tau over Sand's, or NAN with the reason told.
double Share(const std::vector<TDataPoint>& points, double sand) {
  const TStepTransitions found = Analyse(points);
  if (found.transitions.empty()) {
    ADD_FAILURE() << "no transition: " << NoTransitionText(found.reason);
    return NAN;
  }
  return static_cast<double>(found.transitions.front().tau) / sand;
}

struct TShapeCase {
  const char* name;
  double cdl;
  double k0;
  double tolerance;  // share of Sand's tau
};

TEST(TextbookTransition, CleanCurvesMeetSandsTau) {
  const TShapeCase cases[] = {
      {"reversible", 0, 0, 0.002},
      {"reversible with the double layer", kCdl, 0, 0.01},
      {"slow electron transfer", 0, 1e-4, 0.005},
      {"irreversible", 0, 1e-6, 0.005},
      // The charge the double layer takes over the long irreversible wave
      // delays the transition by some per cent.
      {"irreversible with the double layer", kCdl, 1e-6, 0.035},
  };
  for (const TShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double tau = Tau();
    const auto points = TextbookCurve(Cell(c.cdl, c.k0), {{0, kAmperes}}, {tau / 200, 2 * tau});
    EXPECT_NEAR(Share(points, tau), 1, c.tolerance);
  }
}

struct TNoiseCase {
  const char* name;
  double cdl;
  double k0;
  double noiseRms;  // V
  double pointsPerTau;
  double tolerance;  // share of Sand's tau, for every seed
};

// The double layer spreads the rise over a tenth of tau, where the wave's
// fit alone moved by up to 12 % with 5 mV of noise; fitted with the rise and
// the charge it takes, tau holds. The wave of slow electron transfer has
// one parameter more to share its points with: 1.5 %.
TEST(TextbookTransition, NoiseHardlyMovesTau) {
  const TNoiseCase cases[] = {
      {"reversible, 5 mV", 0, 0, 0.005, 50, 0.01},
      {"reversible with the double layer, 2 mV", kCdl, 0, 0.002, 50, 0.01},
      {"reversible with the double layer, 5 mV", kCdl, 0, 0.005, 50, 0.01},
      {"reversible with the double layer, 5 mV, 200 points", kCdl, 0, 0.005, 200, 0.01},
      {"slow electron transfer with the double layer, 2 mV", kCdl, 1e-4, 0.002, 50, 0.015},
      {"slow electron transfer with the double layer, 5 mV", kCdl, 1e-4, 0.005, 50, 0.015},
      {"slow electron transfer with the double layer, 5 mV, 200 points", kCdl, 1e-4, 0.005, 200, 0.015},
  };
  const double tau = Tau();
  for (const TNoiseCase& c : cases) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
      TSampling s{tau / c.pointsPerTau, 2 * tau, c.noiseRms};
      s.seed = seed;
      EXPECT_NEAR(Share(TextbookCurve(Cell(c.cdl, c.k0), {{0, kAmperes}}, s), tau), 1, c.tolerance);
    }
  }
}

// The second couple of the two-process cell, at `milliMolar`, far enough
// above the first that its wave follows the first's rise.
TTextbookCell TwoCouples(double cdl, double milliMolar) {
  TTextbookCell cell = Cell(cdl);
  cell.couples.push_back({milliMolar, 0.55});
  cell.backgroundOxidation = 1.1;
  return cell;
}

struct TChargingCase {
  const char* name;
  double cdl;
  double k0;
  double reversal;   // t1 as a share of Sand's tau; 0: no reversal
  bool second;       // the transition of a second couple
  double fitEnd;     // the last fitted point, in the textbook's tau: on the rise, before its steepest
  double tolerance;  // share of the textbook's tau
};

// The fit of the wave and the rise takes the double layer for what it is:
// c = Cdl pi^1/2 / 2 i comes back with the textbook's tau, for twice the
// double layer too, on the wave's points and the rise's up to where the
// couple is spent; after a reversal (with the layer's charge from the forward
// step, which it gives back) and for a second couple (with the first's share
// of the charge) as on a step from rest.
TEST(TextbookTransition, TheChargingFitGivesBackTheDoubleLayer) {
  const TChargingCase cases[] = {
      {"reversible", kCdl, 0, 0, false, 1.06, 0.002},
      {"twice the layer", 2 * kCdl, 0, 0, false, 1.06, 0.002},
      {"slow electron transfer", kCdl, 1e-4, 0, false, 1.06, 0.002},
      {"after a reversal at 0.6 tau", kCdl, 0, 0.6, false, 1.1, 0.005},
      {"slow electron transfer after a reversal at 0.6 tau", kCdl, 1e-4, 0.6, false, 1.1, 0.005},
      {"a second couple", kCdl, 0, 0, true, 1.02, 0.002},
  };
  for (const TChargingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTextbookCell cell = c.second ? TwoCouples(c.cdl, 1) : Cell(c.cdl, c.k0);
    const double tau = SandTau(cell, 1, kAmperes), period = tau / 200;
    std::vector<TCurrentPiece> programme{{0, kAmperes}};
    TChargingJob job;
    double expected = tau, sign = 1;
    if (c.reversal > 0) {
      job.origin = c.reversal * tau;
      job.reverse = true;
      programme.push_back({job.origin, -kAmperes});
      expected = job.origin / 3;
      sign = -1;
    }
    if (c.second) {
      job.origin = tau;
      expected = SandTau(cell, 2, kAmperes) - tau;
    }
    const auto points = TextbookCurve(cell, programme, {period, job.origin + 2 * expected});
    const std::optional<TCurve> curve = StepCurve(points, 0, points.size(), sign);
    if (!curve) {
      ADD_FAILURE() << "the times do not increase";
      continue;
    }
    const auto end = static_cast<std::size_t>(std::lround((job.origin + c.fitEnd * expected) / period)) + 1;
    const std::optional<TChargedWave> fit =
        FitWithCharging(*curve, end, job.origin + 0.05 * expected, 1.1 * expected, job);
    if (!fit) {
      ADD_FAILURE() << "no fit";
      continue;
    }
    EXPECT_NEAR(fit->tau / expected, 1, c.tolerance);
    EXPECT_NEAR(fit->charging / (c.cdl * std::sqrt(std::numbers::pi) / (2 * kAmperes)), 1, 0.05);
  }
}

TEST(TextbookTransition, TwentyAveragedPointsPerTau) {
  const double tau = Tau();
  for (const double cdl : {0.0, kCdl}) {
    TSampling s{tau / 20, 2 * tau};
    s.averaged = true;
    EXPECT_NEAR(Share(TextbookCurve(Cell(cdl), {{0, kAmperes}}, s), tau), 1, 0.02) << cdl;
  }
}

TEST(TextbookTransition, ARunEndingAnywhereAfterTheTransition) {
  const double tau = Tau();
  const auto whole = TextbookCurve(Cell(), {{0, kAmperes}}, {tau / 200, 3 * tau});
  for (const double end : {1.02, 1.03, 1.05, 1.1, 1.2, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(end);
    const std::vector<TDataPoint> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(end * 200) + 1);
    EXPECT_NEAR(Share(cut, tau), 1, 0.01);
  }
  // Before the transition there is none.
  for (const double end : {0.7, 0.9, 0.97}) {
    SCOPED_TRACE(end);
    const std::vector<TDataPoint> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(end * 200) + 1);
    const TStepTransitions found = Analyse(cut);
    EXPECT_TRUE(found.transitions.empty());
  }
}

TEST(TextbookTransition, OneBadReadingHardlyMovesTau) {
  const double tau = Tau();
  TSampling s{tau / 100, 2 * tau, 0.001};
  const auto clean = TextbookCurve(Cell(), {{0, kAmperes}}, s);
  const double before = Share(clean, tau);
  for (const double at : {0.1, 0.3, 0.6, 0.9, 0.97, 1.05, 1.5}) {
    for (const double jump : {0.5, -0.5}) {
      SCOPED_TRACE(::testing::Message() << at << " tau, " << jump << " V");
      auto bad = clean;
      TDataPoint& p = bad[static_cast<std::size_t>(at * 100)];
      p.potential = *Real48::FromValue(p.potential.Value() + jump);
      EXPECT_NEAR(Share(bad, tau) / before, 1, 0.005);
    }
  }
}

struct TProcessesCase {
  const char* name;
  double cdl;
  double secondMilliMolar;
  double noiseRms;      // V
  double pointsPerTau;  // of the first
  unsigned seeds;
};

// Each tau of two successive processes within 2 % of the textbook's, the
// second counted from the first: with the double layer, whose charge is taken
// out of the second as of the first, and with noise; a second process
// shorter than the first is not passed over.
TEST(TextbookTransition, TwoSuccessiveProcesses) {
  const TProcessesCase cases[] = {
      {"reversible", 0, 1, 0, 100, 1},
      {"with the double layer", kCdl, 1, 0, 100, 1},
      {"a shorter second process", 0, 0.3, 0, 100, 1},
      {"a shorter second process with the double layer", kCdl, 0.3, 0, 100, 1},
      {"with the double layer, 2 mV", kCdl, 1, 0.002, 100, 6},
      {"with the double layer, 5 mV, 200 points", kCdl, 1, 0.005, 200, 6},
  };
  for (const TProcessesCase& c : cases) {
    const TTextbookCell cell = TwoCouples(c.cdl, c.secondMilliMolar);
    const double tau1 = SandTau(cell, 1, kAmperes);
    // Both couples diffuse from the start: (tau1 + tau2)^1/2 goes with C1 + C2.
    const double tau2 = SandTau(cell, 1 + c.secondMilliMolar, kAmperes) - tau1;
    for (unsigned seed = 1; seed <= c.seeds; ++seed) {
      SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
      TSampling s{tau1 / c.pointsPerTau, 1.5 * (tau1 + tau2), c.noiseRms};
      s.seed = seed;
      const TStepTransitions found = Analyse(TextbookCurve(cell, {{0, kAmperes}}, s));
      if (found.transitions.size() != 2) {
        ADD_FAILURE() << found.transitions.size() << " transitions: " << NoTransitionText(found.reason);
        continue;
      }
      EXPECT_NEAR(static_cast<double>(found.transitions[0].tau) / tau1, 1, 0.02);
      EXPECT_NEAR(static_cast<double>(found.transitions[1].tau) / tau2, 1, 0.02);
      EXPECT_DOUBLE_EQ(static_cast<double>(found.transitions[1].start),
                       static_cast<double>(found.transitions[0].start + found.transitions[0].tau));
    }
  }
}

struct TReversalCase {
  const char* name;
  double cdl;
  double k0;
  double noiseRms;  // V, at 200 points per tau
  unsigned seeds;
  double reverseShare;  // the reverse current over the forward one, in size
};

// A product that stays gives the reverse transition at t1 rho^2 / (1 + 2 rho),
// rho the forward current over the reverse one: t1/3 at equal currents. The
// double layer the forward step charged gives its charge back to the reverse
// current; taken out, the reverse transition holds within 3 % for every
// reversal up to the forward transition, with noise too.
TEST(TextbookTransition, TheReverseTransitionComesAtAThirdOfTheForwardTime) {
  const TReversalCase cases[] = {
      {"reversible", 0, 0, 0, 1, 1},
      {"reversible with the double layer", kCdl, 0, 0, 1, 1},
      {"slow electron transfer with the double layer", kCdl, 1e-4, 0, 1, 1},
      {"slow electron transfer with the double layer, the reverse at half the current", kCdl, 1e-4, 0, 1, 0.5},
      {"reversible, 2 mV", 0, 0, 0.002, 6, 1},
      {"reversible with the double layer, 2 mV", kCdl, 0, 0.002, 6, 1},
      {"slow electron transfer with the double layer, 2 mV", kCdl, 1e-4, 0.002, 6, 1},
  };
  const double tau = Tau();
  const double period = tau / 200;
  for (const TReversalCase& c : cases) {
    const double rho = 1 / c.reverseShare;
    for (const double share : {0.3, 0.6, 0.9, 1.0}) {
      const double t1 = share * tau;
      for (unsigned seed = 1; seed <= c.seeds; ++seed) {
        SCOPED_TRACE(::testing::Message() << c.name << ", t1 " << share << " tau, seed " << seed);
        TSampling s{period, t1 + tau, c.noiseRms};
        s.seed = seed;
        const double back = -c.reverseShare * kAmperes;
        const auto points = TextbookCurve(Cell(c.cdl, c.k0), {{0, kAmperes}, {t1, back}}, s);
        const std::size_t reversal = static_cast<std::size_t>(std::lround(t1 / period));
        const TCurrentStep forward{1, reversal + 1, kAmperes, 0};
        const TCurrentStep reverse{reversal + 1, points.size(), back, kAmperes};
        const TReversalSearch r = FindReverseTransition(points, forward, reverse);
        if (!r.found) {
          ADD_FAILURE() << "no reverse transition: " << NoTransitionText(r.reason);
          continue;
        }
        EXPECT_NEAR(static_cast<double>(r.found->forwardTime), t1, period);
        EXPECT_NEAR(static_cast<double>(r.found->ratio) / (rho * rho / (1 + 2 * rho)), 1, 0.03);
        // Steps that are no reversal, or no steps of these points, find none.
        const TCurrentStep same{reversal + 1, points.size(), kAmperes, kAmperes};
        const TCurrentStep empty{reversal + 1, reversal + 1, back, kAmperes};
        const TCurrentStep past{points.size(), points.size() + 5, back, kAmperes};
        for (const TCurrentStep& bad : {same, empty, past})
          EXPECT_FALSE(FindReverseTransition(points, forward, bad).found);
      }
    }
  }
}

}  // namespace
}  // namespace galvo::testing

namespace galvo::testing {
namespace {

// The jump at the step gives i R, and E(tau/4) without it is E0' again; the
// fit's residual tells the noise; the tangents give a second tau near the first.
TEST(TextbookTransition, OhmicDropResidualAndTangents) {
  TTextbookCell cell = Cell();
  cell.ruOhms = 5000;  // 30 mV at 6 uA
  const double tau = Tau();
  struct Case {
    double noise;
    double residualLow, residualHigh;
  };
  for (const Case& c : {Case{0, 0, 0.001}, Case{0.002, 0.0015, 0.0025}}) {
    SCOPED_TRACE(c.noise);
    const auto points = TextbookCurve(cell, {{0, kAmperes}}, {tau / 2000, 1.5 * tau, c.noise});
    const TStepTransitions found = Analyse(points);
    ASSERT_EQ(found.transitions.size(), 1u) << NoTransitionText(found.reason);
    const TTransition& t = found.transitions.front();
    ASSERT_TRUE(t.ohmicDrop);
    EXPECT_NEAR(static_cast<double>(*t.ohmicDrop), kAmperes * cell.ruOhms, 0.003);
    EXPECT_NEAR(static_cast<double>(t.quarterPotential - *t.ohmicDrop), cell.couples[0].e0, 0.005);
    EXPECT_GT(t.residual, c.residualLow);
    EXPECT_LT(t.residual, c.residualHigh);
    ASSERT_TRUE(t.tangentTau);
    EXPECT_NEAR(static_cast<double>(*t.tangentTau / t.tau), 1, 0.1);
  }
  // A step at the current before it has no jump to tell R by.
  const auto points = TextbookCurve(cell, {{0, kAmperes}}, {tau / 200, 1.5 * tau});
  TCurrentStep same{0, points.size(), kAmperes, kAmperes};
  const TStepTransitions found = FindStepTransitions(points, same);
  ASSERT_FALSE(found.transitions.empty());
  EXPECT_FALSE(found.transitions.front().ohmicDrop);
}

// A reduction is the same analysis mirrored; a rise looked for the wrong way
// is none.
TEST(TextbookTransition, AReductionMirrorsAnOxidation) {
  const double tau = Tau();
  auto points = TextbookCurve(Cell(), {{0, kAmperes}}, {tau / 200, 2 * tau});
  const TStepTransitions up = Analyse(points);
  for (TDataPoint& p : points) p.potential = *Real48::FromValue(-p.potential.Value());
  const TStepTransitions down = Analyse(points, -kAmperes);
  ASSERT_EQ(up.transitions.size(), 1u);
  ASSERT_EQ(down.transitions.size(), 1u);
  EXPECT_EQ(down.transitions[0].tau, up.transitions[0].tau);
  EXPECT_EQ(down.transitions[0].quarterPotential, -up.transitions[0].quarterPotential);
  EXPECT_TRUE(Analyse(points, kAmperes).transitions.empty());
}

}  // namespace
}  // namespace galvo::testing
