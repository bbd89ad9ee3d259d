// The ADC input selection (Setup > ADC setup, 603) on the simulated
// instrument: the library's inputs, the stored input selected, OK and Cancel,
// and a later run reading the input chosen.

#include <gtest/gtest.h>

#include "measure/SimAppFixture.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

// Each test scripts the ADC_INPUT dialog, sends the ADC setup command and compares the stored
// input afterwards; the last one carries the choice on into a run. List rows count from 0 and
// stored inputs from 1, so row 1 is input 2. Noise and errors are switched off so that an input
// with nothing connected reads exactly zero.
class AdcInputTest : public SimAppTest {
 protected:
  void SetUp() override { StartApp("noise = 0\nerrors = no\nload = resistor\n"); }
};

TEST_F(AdcInputTest, ListsTheLibrarysInputsWithTheStoredOneSelected) {
  ASSERT_EQ(StateOf(window()).settings.adcInput, 2);
  const int paints = host->PaintCount();
  // Starts as true so that the check fails if the script never runs.
  bool claimed = true;
  host->ScriptDialog("ADC_INPUT", [&](HeadlessDialog& d) {
    EXPECT_EQ(d.Caption(), "Simulated ADC 16 bit");
    EXPECT_EQ(d.ListItems(101), (std::vector<std::string>{"Input 1 (I monitor)", "Input 2 (E)", "Input 3", "Input 4"}));
    EXPECT_EQ(d.ListSelection(101), 1);
    claimed = !sim->AdcGetOwner().empty();
    d.Select(101, 0);
    d.Press(1);
  });
  host->SendCommand(cmd::kAdcSetup);
  EXPECT_EQ(StateOf(window()).settings.adcInput, 1);
  EXPECT_FALSE(claimed) << "asked without claiming the instrument";
  EXPECT_EQ(host->PaintCount(), paints);
  EXPECT_FALSE(host->PaintPending()) << "no repaint follows";
}

TEST_F(AdcInputTest, AStoredInputOutsideTheListSelectsNothingAndOkKeepsIt) {
  // The list holds inputs 1 to 4: 0 lies just below it, 5 just above, and 255 is the largest value
  // the byte can hold.
  for (std::uint8_t stored : {std::uint8_t{0}, std::uint8_t{5}, std::uint8_t{255}}) {
    StateOf(window()).settings.adcInput = stored;
    // Starts on a valid row, so the -1 expected below can only have come from the dialog.
    int selection = 0;
    host->ScriptDialog("ADC_INPUT", [&](HeadlessDialog& d) {
      selection = d.ListSelection(101);
      d.Press(1);
    });
    host->SendCommand(cmd::kAdcSetup);
    EXPECT_EQ(selection, -1) << int{stored};
    EXPECT_EQ(StateOf(window()).settings.adcInput, stored);
  }
}

TEST_F(AdcInputTest, CancelAndEscLeaveTheInputAfterAnotherWasChosen) {
  for (bool escape : {false, true}) {
    host->ScriptDialog("ADC_INPUT", [&](HeadlessDialog& d) {
      d.Select(101, 3);
      if (escape)
        d.PressEscape();
      else
        d.Press(2);
    });
    host->SendCommand(cmd::kAdcSetup);
    EXPECT_EQ(StateOf(window()).settings.adcInput, 2);
  }
}

// Input 3 is free: a run on the resistor then reads nothing.
TEST_F(AdcInputTest, TheNextRunReadsTheInputChosen) {
  SetAxisAndPeriod("0.1 s", 0.01L);
  host->SendCommand(cmd::kRun);
  ASSERT_FALSE(PointsOf(window()).empty());
  // A nonzero reading on input 2 comes first; without it, the zero after the change would prove
  // nothing about the input.
  EXPECT_NE(PointsOf(window())[5].potential, Real48());
  host->ScriptDialog("ADC_INPUT", [&](HeadlessDialog& d) {
    d.Select(101, 2);
    d.Press(1);
  });
  host->SendCommand(cmd::kAdcSetup);
  // The second run brings up a message box, so its answer has to be queued before the command.
  host->AnswerNextMessageBox(mb::kIdNo);
  host->SendCommand(cmd::kRun);
  EXPECT_EQ(sim->AdcGetInput(), 3);
  EXPECT_EQ(PointsOf(window())[5].potential, Real48());
}

}  // namespace
}  // namespace galvo::testing
