// Claiming, preparing and releasing the instrument, watched call by call
// through the recording fake of the four drivers.

#include <gtest/gtest.h>

#include "measure/InstrumentControl.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

using Calls = std::vector<std::string>;

// Sends the Run command to the whole program on top of FakeInstrument, whose `calls` list logs
// driver calls in the order they arrive, and compares that list with the expected one. SetUp
// starts the program, shortens the axis and empties the list last, so calls made during startup
// cannot get into a comparison. The refusal test stops inside the claim; the other two let a run
// finish and then check the outputs given to the DAC.
class ClaimTest : public AppTest {
 protected:
  void SetUp() override {
    StartApp();
    // A short run keeps the fake's timer (1 ms per reading) quick.
    CurrentOf(window()).record.timeMax.Set("1 s");
    CurrentOf(window()).DeriveValues();
    instrument.calls.clear();
  }
};

TEST_F(ClaimTest, TheFirstRefusalEndsTheClaimWithItsMessageAndWritesNoOwner) {
  struct Case {
    const char* what;
    void (*refuse)(FakeInstrument&);
    const char* message;
    Calls calls;
  };
  // Readiness is asked of all four drivers before any owner name is read, so each ownership case
  // begins with these four calls.
  const Calls readiness = {"AdcIsReady", "VornIsReady", "DacIsReady", "TimersIsReady"};
  auto with = [](Calls head, const Calls& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // Each list ends with the call that refused. A DAC owned by "Other" gives the four readiness
  // calls, AdcGetOwner and DacGetOwner, then nothing: no VornGetOwner and no SetOwner.
  const Case cases[] = {
      {"ADC not ready", [](FakeInstrument& f) { f.adcReady = false; }, "System not ready", {"AdcIsReady"}},
      {"VORN not ready",
       [](FakeInstrument& f) { f.vornReady = false; },
       "System not ready",
       {"AdcIsReady", "VornIsReady"}},
      {"TIMERS not ready", [](FakeInstrument& f) { f.timersReady = false; }, "System not ready", readiness},
      {"ADC owned", [](FakeInstrument& f) { f.adcOwner = "Other"; }, "System is used by other program",
       with(readiness, {"AdcGetOwner"})},
      {"DAC owned", [](FakeInstrument& f) { f.dacOwner = "Other"; }, "System is used by other program",
       with(readiness, {"AdcGetOwner", "DacGetOwner"})},
      {"VORN owned", [](FakeInstrument& f) { f.vornOwner = "Other"; }, "System is used by other program",
       with(readiness, {"AdcGetOwner", "DacGetOwner", "VornGetOwner"})},
      {"no free timer", [](FakeInstrument& f) { f.freeTimer = 0; }, "System is used by other program",
       with(readiness, {"AdcGetOwner", "DacGetOwner", "VornGetOwner", "TimersFindFree"})},
  };
  for (const auto& c : cases) {
    FakeInstrument fresh;
    // Assigning in place undoes the previous case's refusal and empties its calls, while the
    // program started in SetUp goes on using the same fake object.
    instrument = fresh;
    c.refuse(instrument);
    const std::size_t boxes = host->MessageBoxes().size();
    host->SendCommand(201);
    EXPECT_EQ(instrument.calls, c.calls) << c.what;
    ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << c.what;
    EXPECT_EQ(host->MessageBoxes().back().text, c.message) << c.what;
    EXPECT_TRUE(PointsOf(window()).empty()) << c.what;
    EXPECT_EQ(host->ChildText(901), "") << c.what;
  }
  // Names already present are left alone.
  EXPECT_EQ(instrument.adcOwner, "");
  // The last case is refused at TimersFindFree, after all the names were read as free, so an empty
  // name here shows that even a claim that got this far wrote none.
  EXPECT_EQ(instrument.vornOwner, "");
}

TEST_F(ClaimTest, ARunClaimsPreparesSamplesAndReleasesInOrder) {
  host->SendCommand(201);
  // Names are written only after every check has passed. On release the output is set to zero and
  // the VORN reset before the names are cleared, so no other program can claim an instrument that
  // still carries current. The 101 readings of the run leave no entries between TimersStart and
  // the release.
  const Calls expected = {// claim
                          "AdcIsReady", "VornIsReady", "DacIsReady", "TimersIsReady", "AdcGetOwner", "DacGetOwner",
                          "VornGetOwner", "TimersFindFree", "VornSetOwner:Galvotrace", "AdcSetOwner:Galvotrace",
                          "DacSetOwner:Galvotrace", "TimersSetOwner:Galvotrace",
                          // prepare
                          "TimersSetSpan", "VornSelectRangeFor", "AdcSelectRangeFor", "AdcPrepare", "DacSelectRangeFor",
                          "DacSetOutput", "VornReset", "VornZeroMode", "TimersDelay", "VornEnable", "TimersDelay",
                          "VornMeasureMode", "VornSetElectrodes", "DacSetOutput",
                          // sample
                          "TimersReset", "TimersStart",
                          // release
                          "DacSetOutput", "VornReset",
                          "VornSetOwner:", "AdcSetOwner:", "DacSetOwner:", "TimersSetOwner:"};
  EXPECT_EQ(instrument.calls, expected);
  // 1 uA on the fake's 10 uA range with a neutral calibration: a tenth of
  // full scale, as the nearest Real48.
  ASSERT_EQ(instrument.dacOutputs.size(), 3u);
  // The three outputs are zero while preparing, the setpoint once the electrodes are set, and zero
  // again on release.
  EXPECT_EQ(instrument.dacOutputs[0], 0.0);
  const Extended fraction = CurrentOf(window()).currentValue.Value() / static_cast<Extended>(instrument.vornFullScale);
  EXPECT_NEAR(static_cast<double>(fraction), 0.1, 1e-12);
  EXPECT_EQ(instrument.dacOutputs[1], static_cast<double>(Real48::FromValue(fraction)->Value()));
  EXPECT_EQ(instrument.dacOutputs[2], 0.0);
  // The range in four right-aligned characters, kept after the run.
  EXPECT_EQ(host->ChildText(906), "   5");
  // Last index 100 plus the point at time 0.
  EXPECT_EQ(PointsOf(window()).size(), 101u);
}

TEST_F(ClaimTest, TheCalibrationCorrectsTheSetpointOfTheRangeInUse) {
  StateOf(window()).calibration.CurrentOffset[5] = *Real48::FromValue(0.01L);
  StateOf(window()).calibration.CurrentGain[5] = *Real48::FromValue(2.0L);
  // Range 4 gets a different gain so that a wrong index shows. With a fraction of 0.1, range 5
  // gives (0.1 - 0.01) * 2 = 0.18; range 4 would give about 0.7, and applying the gain before the
  // offset 0.19.
  StateOf(window()).calibration.CurrentGain[4] = *Real48::FromValue(7.0L);
  instrument.vornRange = 5;
  host->SendCommand(201);
  ASSERT_EQ(instrument.dacOutputs.size(), 3u);
  const Extended fraction = CurrentOf(window()).currentValue.Value() / static_cast<Extended>(instrument.vornFullScale);
  const Extended corrected = (fraction - StateOf(window()).calibration.CurrentOffset[5].Value()) * 2;
  EXPECT_EQ(instrument.dacOutputs[1], static_cast<double>(Real48::FromValue(corrected)->Value()));
}

}  // namespace
}  // namespace galvo::testing
