// The module test (Help > Module info, 702): empty fields until the first
// 400 ms tick, each module's name and readiness after it, following the
// simulator's settings file within one tick, and every way out of it.

#include <gtest/gtest.h>

#include <fstream>

#include "hwsetup/ModuleTestDialog.h"
#include "measure/SimAppFixture.h"
#include "resources/CommandIds.h"

namespace galvo::testing {
namespace {

// The tests open the DEVICE_TEST_0 dialog by command and fire its timer by hand, so each tick
// happens exactly where the script wants it. Between ticks a script can rewrite the simulator's
// settings file, and the next tick shows the effect in the eight fields. Snapshots of the fields
// are gathered during the script and compared after the dialog has closed.
constexpr int kFields[] = {101, 102, 103, 104, 105, 106, 107, 108};

// The texts come in pairs, a module's name at an even index and its readiness at the odd one after
// it. Index 5 is thus the readiness of the third module.
std::vector<std::string> Fields(const HeadlessDialog& d) {
  std::vector<std::string> texts;
  for (int id : kFields) texts.push_back(d.GetText(id));
  return texts;
}

class ModuleTestTest : public SimAppTest {
 protected:
  void SetUp() override { StartApp(); }
  // The stream is a temporary that closes at the end of the statement, so the text is on file
  // before the next tick reads it. Each call replaces the whole file.
  void WriteSettings(const std::string& text) { std::ofstream(directory.path() / "simulator.conf") << text; }
};

TEST_F(ModuleTestTest, FieldsFollowTheModulesTickByTick) {
  std::vector<std::vector<std::string>> seen;
  int interval = 0;
  host->ScriptDialog("DEVICE_TEST_0", [&](HeadlessDialog& d) {
    EXPECT_EQ(d.Caption(), "Test of modules used");
    interval = d.TimerInterval(kModuleTestTimer);
    seen.push_back(Fields(d));
    d.FireTimer(kModuleTestTimer);
    seen.push_back(Fields(d));
    // A module left out of the list counts as not ready. Only the third one is missing here, so
    // index 5 changes while 1, 3 and 7 stay "OK".
    WriteSettings("ready = adc, dac, timers\n");  // the galvanostat switched off
    d.FireTimer(kModuleTestTimer);
    seen.push_back(Fields(d));
    WriteSettings("ready = no\n");
    d.FireTimer(kModuleTestTimer);
    seen.push_back(Fields(d));
    d.Press(1);
  });
  host->SendCommand(cmd::kModuleInfo);
  EXPECT_EQ(interval, 400);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::vector<std::string>(8, "")) << "empty until the first tick";
  EXPECT_EQ(seen[1], (std::vector<std::string>{"Simulated ADC 16 bit", "OK", "Simulated DAC 16 bit", "OK",
                                               "Simulated VORN", "OK", "Simulated TIMERS", "OK"}));
  EXPECT_EQ(seen[2][5], "not ready");
  EXPECT_EQ(seen[2][1], "OK");
  EXPECT_EQ(seen[2][3], "OK");
  EXPECT_EQ(seen[2][7], "OK");
  for (int field : {1, 3, 5, 7}) EXPECT_EQ(seen[3][static_cast<std::size_t>(field)], "not ready");
}

// Asked without a claim: another program may hold every module.
TEST_F(ModuleTestTest, WorksWhileAnotherProgramHoldsTheInstrument) {
  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Virtual;
  options.settingsFile = directory.path() / "simulator.conf";
  // Both instruments use the same settings file and owner directory, which is how a claim made
  // through one is seen through the other.
  options.ownerDirectory = directory.path() / "owners";
  auto other = MakeSimulatedInstrument(options);
  other->AdcSetOwner("Other program");
  other->VornSetOwner("Other program");
  std::string adc;
  host->ScriptDialog("DEVICE_TEST_0", [&](HeadlessDialog& d) {
    d.FireTimer(kModuleTestTimer);
    adc = d.GetText(102);
    d.Press(1);
  });
  host->SendCommand(cmd::kModuleInfo);
  EXPECT_EQ(adc, "OK");
  // The owner is unchanged after the dialog, so reading the readiness neither took over the claim
  // nor cleared it.
  EXPECT_EQ(sim->AdcGetOwner(), "Other program");
  other->AdcSetOwner("");
  other->VornSetOwner("");
}

TEST_F(ModuleTestTest, EveryWayOutEndsTheTimerAndTheMainWindowAnswersAgain) {
  for (int way : {1, 2}) {  // OK; Esc or the close box, which both arrive as Cancel
    // Starts as true, so the test passes only if the script ran and found the timer stopped.
    bool running = true;
    const int paints = host->PaintCount();
    host->ScriptDialog("DEVICE_TEST_0", [&](HeadlessDialog& d) {
      d.FireTimer(kModuleTestTimer);
      if (way == 1)
        d.Press(1);
      else
        d.PressEscape();
      running = d.TimerRunning(kModuleTestTimer);
      EXPECT_TRUE(d.Ended());
      // Firing the timer after the end must report that there was nothing to fire, so no late tick
      // can reach a closed dialog.
      EXPECT_FALSE(d.FireTimer(kModuleTestTimer));
    });
    host->SendCommand(cmd::kModuleInfo);
    EXPECT_FALSE(running) << way;
    EXPECT_FALSE(host->LastDialog()->TimerRunning(kModuleTestTimer));
    EXPECT_GT(host->PaintCount(), paints) << "repainted afterwards";
    EXPECT_FALSE(host->InModal());
  }
  // A modal state left behind would keep the main window from taking commands, so opening another
  // dialog shows that it was fully released.
  EXPECT_TRUE(host->SendCommand(cmd::kAbout)) << "the main window takes commands again";
  EXPECT_EQ(host->DialogNames().back(), "ABOUT");
}

}  // namespace
}  // namespace galvo::testing
