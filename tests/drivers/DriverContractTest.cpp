// What every driver the program registers must do, checked on each of them
// as the registry makes it: the simulator, and the source-measure unit
// against the simulated one over a loopback socket. The claim and the
// release, exact reals, numbers the instrument lacks, the relations between
// a range's name and the range selected, and a whole run through the
// program on the engine the driver offers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SmuServer.h"
#include "app/MeasurementApp.h"
#include "conf/ProgramConf.h"
#include "core/Real48.h"
#include "core/Rounding.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/DriverRegistry.h"
#include "drivers/InstrumentClaim.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"
#include "support/EnvironmentVariable.h"
#include "support/ScratchDirectory.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

bool IsReal48(double x) { return static_cast<double>(RoundToReal48Saturating(x)) == x; }

class DriverContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ::chmod(scratch.path().c_str(), 0700);
    std::string conf;
    if (GetParam() == "smu") {
      smu = smusim::TSmuServer::ListenTcp(smusim::TSimOptions{});
      conf = "smu.address = " + smu->Address() + "\nsmu.reply_margin = 1\n";
    }
    settings = TProgramConf::Parse(conf);
    driver = Make();
    ASSERT_NE(driver, nullptr);
    in = driver->Parts();
  }
  std::unique_ptr<InstrumentDriver> Make() {
    const TDriverEntry* entry = registry.Find(GetParam());
    return entry ? entry->make(settings) : nullptr;
  }
  std::string Owners() { return in.adc->AdcGetOwner() + "|" + in.dac->DacGetOwner() + "|" + in.vorn->VornGetOwner(); }

  test::ScratchDirectory scratch;
  EnvironmentVariable runtime{"XDG_RUNTIME_DIR", scratch.path()};
  EnvironmentVariable config{"XDG_CONFIG_HOME", scratch.path()};
  std::unique_ptr<smusim::TSmuServer> smu;
  const DriverRegistry registry = StandardDrivers();
  TProgramConf settings;
  std::unique_ptr<InstrumentDriver> driver;
  Instrument in;
};

TEST_P(DriverContract, OneClaimAtATimeAndTheReleaseFreesEverything) {
  ASSERT_TRUE(in.adc->AdcIsReady() && in.dac->DacIsReady() && in.vorn->VornIsReady() && in.timers->TimersIsReady());
  EXPECT_EQ(Owners(), "||");
  const TClaimResult claim = ClaimInstrument(in);
  ASSERT_TRUE(claim.claimed()) << claim.problem;
  EXPECT_EQ(Owners(), "Galvotrace|Galvotrace|Galvotrace");

  // A second program's driver (another object of the same driver) finds it taken.
  std::unique_ptr<InstrumentDriver> other = Make();
  Instrument second = other->Parts();
  const TClaimResult refused = ClaimInstrument(second);
  EXPECT_FALSE(refused.claimed());
  if (GetParam() == "sim") {
    EXPECT_EQ(refused.outcome, ClaimOutcome::InUse);
  }
  EXPECT_EQ(Owners(), "Galvotrace|Galvotrace|Galvotrace") << "a refused claim writes no name";

  ReleaseInstrument(in, claim.timer);
  EXPECT_EQ(Owners(), "||");
  if (GetParam() == "smu") {
    other.reset();  // one link to the instrument at a time
    EXPECT_FALSE(smu->OutputOn());
    return;
  }
  const TClaimResult later = ClaimInstrument(second);
  EXPECT_TRUE(later.claimed());
  ReleaseInstrument(second, later.timer);
}

TEST_P(DriverContract, RangesAreNamedAsSelectedAndNumbersItLacksChangeNothing) {
  const TClaimResult claim = ClaimInstrument(in);
  ASSERT_TRUE(claim.claimed()) << claim.problem;
  for (const double amperes : {1e-9, 4e-7, 5e-6, 3e-4, 0.02, 0.5, 50.0}) {
    const std::string name = in.vorn->VornRangeNameFor(amperes);
    in.vorn->VornSelectRangeFor(amperes);
    EXPECT_EQ(name, in.vorn->VornRangeName(in.vorn->VornGetRange())) << amperes;
    EXPECT_EQ(in.dac->DacGetRange(), in.vorn->VornGetRange()) << amperes;
    EXPECT_EQ(in.vorn->VornGetRangeFullScale(), in.vorn->VornRangeFullScale(in.vorn->VornGetRange()));
  }
  const std::uint8_t input = in.adc->AdcFirstInput();
  for (const double volts : {0.01, 0.3, 1.9, 15.0, 1e5}) {
    const std::string name = in.adc->AdcRangeNameFor(input, volts);
    in.adc->AdcSelectRangeFor(input, volts);
    EXPECT_EQ(name, in.adc->AdcRangeName(input, in.adc->AdcGetRange())) << volts;
  }

  const auto beyondVorn = static_cast<std::uint8_t>(in.vorn->VornLastRange() + 1);
  const auto beyondAdc = static_cast<std::uint8_t>(in.adc->AdcLastRange() + 1);
  const std::uint8_t range = in.vorn->VornGetRange();
  EXPECT_EQ(in.vorn->VornRangeName(beyondVorn), "");
  EXPECT_EQ(in.vorn->VornRangeFullScale(beyondVorn), 0.0);
  EXPECT_EQ(in.adc->AdcRangeName(input, beyondAdc), "");
  EXPECT_EQ(in.adc->AdcRangeFullScale(input, beyondAdc), 0.0);
  in.vorn->VornSetRange(beyondVorn);
  EXPECT_EQ(in.vorn->VornGetRange(), range);
  ReleaseInstrument(in, claim.timer);
}

TEST_P(DriverContract, EveryRealItGivesIsA48BitReal) {
  const TClaimResult claim = ClaimInstrument(in);
  ASSERT_TRUE(claim.claimed()) << claim.problem;
  in.vorn->VornSelectRangeFor(5e-7);
  in.adc->AdcSelectRangeFor(in.adc->AdcFirstInput(), 2.0);
  in.adc->AdcPrepare();
  in.dac->DacSelectRangeFor(2.0);
  in.vorn->VornReset();
  in.vorn->VornEnable();
  in.vorn->VornMeasureMode();
  in.dac->DacSetOutput(0.1);
  in.timers->TimersReset(claim.timer);
  in.timers->TimersStart(claim.timer);
  for (int i = 0; i < 5; ++i) {
    in.adc->AdcStartConversion();
    const double volts = in.adc->AdcReadVolts();
    EXPECT_TRUE(IsReal48(volts)) << volts;
    EXPECT_NE(volts, 0.0) << "the cell under current reads something";
    const double code = in.adc->AdcReadRaw() + 0.37;
    EXPECT_TRUE(IsReal48(in.adc->AdcRawToVolts(code))) << code;
    const double elapsed = in.timers->TimersElapsed(claim.timer);
    EXPECT_TRUE(IsReal48(elapsed)) << elapsed;
  }
  ReleaseInstrument(in, claim.timer);
}

// A run through the program on the driver's own engine: the card-paced
// sampling loop for the simulator, the instrument-paced one for the SMU.
TEST_P(DriverContract, ARunTakesEveryPointOnItsEngineAndEndsWithNothingFlowing) {
  EXPECT_EQ(in.acquisition != nullptr, GetParam() == "smu");
  const ScratchCurrentDirectory start;
  HeadlessWindowHost host(1000, 700);
  TMeasurementApp app(host, in);
  host.Show();
  app.Start();
  for (const Extended period : {0.1L, 0.01L, 0.002L}) {
    SCOPED_TRACE(static_cast<double>(period));
    TMainWindow& w = app.mainWindow();
    CurrentOf(w).record.timeMax.Set("0.4 s");
    CurrentOf(w).record.period = *Real48::FromValue(period);
    CurrentOf(w).DeriveValues();
    FilesOf(w).modified = false;
    host.SendCommand(cmd::kRun);
    const TDataPointList& points = PointsOf(w);
    const auto n = static_cast<std::size_t>(std::lround(static_cast<double>(0.4L / period)));
    ASSERT_EQ(points.size(), n + 1);
    for (std::size_t i = 0; i < points.size(); ++i)
      ASSERT_EQ(points[i].time, *Real48::FromValue(static_cast<Extended>(i) * CurrentOf(w).record.period.Value()));
    EXPECT_GT(points[n].potential.Value(), points[0].potential.Value()) << "the cell charges under the current";
    EXPECT_EQ(Owners(), "||");
    if (smu) {
      EXPECT_FALSE(smu->OutputOn());
    }
    for (const auto& box : host.MessageBoxes()) ADD_FAILURE() << box.text;
    host.ClearMessageBoxes();
  }
}

// Every name the registry holds: a driver added there is checked here too
// (and fails until this test knows what its instrument needs to answer).
std::vector<std::string> RegisteredNames() {
  std::vector<std::string> names;
  const std::string all = StandardDrivers().Names();
  for (std::size_t from = 0; from < all.size();) {
    const std::size_t comma = std::min(all.find(", ", from), all.size());
    names.push_back(all.substr(from, comma - from));
    from = comma + 2;
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredDriver, DriverContract, ::testing::ValuesIn(RegisteredNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace galvo::testing
