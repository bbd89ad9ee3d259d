#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "core/Real48.h"

namespace galvo {
namespace {

using simtest::kIdeal;
using simtest::SimBench;

TEST(VirtualClock, ConversionsAndPausesMoveItOnByTheirLength) {
  SimBench bench{kIdeal};
  auto sim = bench.Make();
  EXPECT_EQ(sim->TimersElapsed(1), 0.0);  // never started
  sim->TimersReset(1);
  sim->TimersStart(1);
  EXPECT_EQ(sim->TimersElapsed(1), 0.0);
  for (int i = 0; i < 1000; ++i) {
    sim->AdcStartConversion();
    sim->AdcReadRaw();
  }
  EXPECT_NEAR(sim->TimersElapsed(1), 1000 * 10e-6, 1e-12);
  sim->TimersDelay(2.0);
  sim->TimersDelay(0.1);
  EXPECT_NEAR(sim->TimersElapsed(1), 0.01 + 0.0021, 1e-12);
  // Reading the timer costs no time; pauses that are no pauses cost none either.
  const double t = sim->TimersElapsed(1);
  sim->TimersDelay(-5.0);
  sim->TimersDelay(std::nan(""));
  EXPECT_EQ(sim->TimersElapsed(1), t);
  // The others count on the same clock from their own start.
  sim->TimersStart(2);
  sim->TimersDelay(500.0);
  EXPECT_NEAR(sim->TimersElapsed(2), 0.5, 1e-12);
  sim->TimersReset(2);
  EXPECT_EQ(sim->TimersElapsed(2), 0.0);
  EXPECT_EQ(sim->TimersElapsed(0), 0.0);
  EXPECT_EQ(sim->TimersElapsed(5), 0.0);
}

// A test makes a run fall behind: here, once 100 s have passed, the clock
// jumps 6 s, as if a point's drawing had taken that long.
TEST(VirtualClock, AHookScriptsALateRun) {
  SimBench bench{kIdeal};
  auto sim = bench.Make();
  sim->clock().SetConversionSeconds(1e-3);
  bool late = false;
  sim->clock().SetConversionHook([&](SimClock& c) {
    if (!late && c.Seconds() >= 100.0) {
      c.Advance(6.0);
      late = true;
    }
  });
  sim->TimersReset(1);
  sim->TimersStart(1);
  std::int64_t conversions = 0;
  while (sim->TimersElapsed(1) < 100.0) {
    sim->AdcStartConversion();
    ++conversions;
  }
  EXPECT_TRUE(late);
  EXPECT_NEAR(sim->TimersElapsed(1), 106.0, 1e-6);
  EXPECT_EQ(conversions, 100000);
}

TEST(VirtualClock, ElapsedTimesAreReal48ValuesThatNeverGoBack) {
  SimBench bench{kIdeal};
  auto sim = bench.Make();
  sim->clock().SetConversionSeconds(7.3e-6);
  sim->TimersStart(3);
  double last = 0.0;
  for (int i = 0; i < 20000; ++i) {
    sim->AdcStartConversion();
    const double t = sim->TimersElapsed(3);
    ASSERT_GE(t, last);
    ASSERT_EQ(t, static_cast<double>(*RoundToReal48(t)));
    last = t;
  }
  EXPECT_GT(last, 0.1);
}

TEST(RealClock, CountsOnTheMachinesClock) {
  SimBench bench{kIdeal};
  SimulatedInstrumentOptions o;
  o.clock = ClockKind::Real;
  o.settingsFile = bench.settings;
  o.ownerDirectory = bench.owners;
  auto sim = MakeSimulatedInstrument(o);
  sim->TimersStart(1);
  double last = sim->TimersElapsed(1);
  for (int i = 0; i < 50; ++i) {
    sim->AdcStartConversion();
    const double t = sim->TimersElapsed(1);
    EXPECT_GE(t, last);
    last = t;
  }
  sim->TimersDelay(5.0);
  EXPECT_GE(sim->TimersElapsed(1), last + 0.005);
  // A pause shorter than the scheduler's latency lasts at least as long too.
  const double shortStart = sim->TimersElapsed(1);
  for (int i = 0; i < 10; ++i) sim->TimersDelay(0.1);
  EXPECT_GE(sim->TimersElapsed(1), shortStart + 0.001 - 1e-9);
  // Advancing by hand is for virtual clocks only.
  const double before = sim->clock().Seconds();
  sim->clock().Advance(1000.0);
  EXPECT_LT(sim->clock().Seconds(), before + 1000.0);
}

}  // namespace
}  // namespace galvo
