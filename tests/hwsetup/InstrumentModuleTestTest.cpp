// The module test of an instrument on a link: the module rows as for a card,
// and below them the instrument's own identification and self-test, asked
// once (a self-test occupies the instrument for seconds), or why it does not
// answer.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace galvo::testing
