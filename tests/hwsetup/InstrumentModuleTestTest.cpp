// The module test and the ADC input window of an instrument on a link. The
// module test: the module rows as for a card,
// and below them the instrument's own identification and self-test, asked
// once (a self-test occupies the instrument for seconds), or why it does not
// answer.

#include <gtest/gtest.h>

#include <algorithm>

#include "hwsetup/ModuleTestDialog.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"
#include "support/FakePacedInstrument.h"

namespace galvo::testing {
namespace {

class InstrumentModuleTestTest : public AppTest {
 protected:
  void SetUp() override {
    pacedBy = &paced;
    StartApp();
  }
  FakePacedInstrument paced;
};

TEST_F(InstrumentModuleTestTest, IdentityAndSelfTestAreShownOnceTheInstrumentAnswers) {
  std::vector<std::string> seen;
  host->ScriptDialog("DEVICE_TEST_SMU", [&](HeadlessDialog& d) {
    EXPECT_EQ(d.Caption(), "Test of modules used");
    instrument.adcReady = false;
    d.FireTimer(kModuleTestTimer);
    seen.push_back(d.GetText(109));
    instrument.adcReady = true;
    for (int tick = 0; tick < 3; ++tick) d.FireTimer(kModuleTestTimer);
    seen.push_back(d.GetText(101));
    seen.push_back(d.GetText(109));
    seen.push_back(d.GetText(110));
    d.Press(2);
  });
  host->SendCommand(cmd::kModuleInfo);
  EXPECT_EQ(seen, (std::vector<std::string>{paced.problem, "Fake ADC", "FAKE INSTRUMENTS,MODEL 1,0,1", "passed"}));
  EXPECT_EQ(paced.identityAsked, 1);
  EXPECT_EQ(paced.selfTestAsked, 1);
}

// The ADC input window of such an instrument reads the cell at open circuit
// while it is open: claimed, its output on at no current, released at the
// end; when another program holds it the window still chooses the input.
TEST_F(InstrumentModuleTestTest, TheAdcInputWindowShowsLiveReadingsAtOpenCircuit) {
  instrument.rawCode = 40000;
  std::vector<std::string> seen;
  std::vector<std::string> owners;
  host->ScriptDialog("ADC_INPUT_SMU", [&](HeadlessDialog& d) {
    seen.push_back(d.GetText(102));
    owners.push_back(instrument.adcOwner);
    instrument.rawCode = 24576;
    d.FireTimer(1);
    seen.push_back(d.GetText(102));
    d.Press(1);
  });
  host->SendCommand(cmd::kAdcSetup);
  EXPECT_EQ(seen, (std::vector<std::string>{"0.441406 V", "-0.500000 V"}));
  EXPECT_EQ(owners, std::vector<std::string>{"Galvotrace"});
  EXPECT_EQ(instrument.dacOutputs, (std::vector<double>{0.0, 0.0}));  // set-up, release
  EXPECT_NE(std::find(instrument.calls.begin(), instrument.calls.end(), "VornMeasureMode"), instrument.calls.end());
  EXPECT_TRUE(instrument.adcOwner.empty());

  instrument.dacOwner = "Other";
  instrument.calls.clear();
  host->ScriptDialog("ADC_INPUT_SMU", [&](HeadlessDialog& d) {
    seen.push_back(d.GetText(102));
    d.Press(2);
  });
  host->SendCommand(cmd::kAdcSetup);
  EXPECT_EQ(seen.back(), "in use by another program");
  EXPECT_EQ(std::find(instrument.calls.begin(), instrument.calls.end(), "VornMeasureMode"), instrument.calls.end());
  EXPECT_EQ(instrument.dacOwner, "Other");
}

}  // namespace
}  // namespace galvo::testing
