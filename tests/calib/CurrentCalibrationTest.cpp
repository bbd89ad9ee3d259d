// The current calibration dialog (Setup > Current calibration, 602):
// opening, the suggested reference resistor, the resistor text checks, the
// zero and full-scale steps by Ohm's law, the refusals, OK, Cancel, help.

#include <cmath>

#include "CalibrationDialogSupport.h"
#include "calib/CalibrationEntries.h"
#include "calib/CurrentCalibrationDialog.h"
#include "drivers/sim/RangeTables.h"
#include "drivers/sim/Real48Rounding.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

constexpr const char* kDialog = "CALIBR_CURRENT";
constexpr int kCommand = cmd::kCurrentCalibration;

// Reads a dialog entry as a number. Text that does not parse gives NAN, and since EXPECT_NEAR
// fails on NAN, an unreadable entry cannot pass for a close one.
double Field(const HeadlessDialog& d, int id) {
  const std::optional<Real48> entry = ReadEntry(d.GetText(id));
  return entry ? static_cast<double>(entry->Value()) : NAN;
}

class CurrentCalibrationTest : public CalibrationDialogTest {
 protected:
  // Hides the inherited Open and fixes its command and dialog name, hence the qualified call
  // inside. The script is registered first and runs while the command is handled, so statements
  // after Open see the state left by the closed dialog. The scripts in this fixture therefore
  // finish by pressing 1, 2 or Escape.
  void Open(std::function<void(HeadlessDialog&)> script) {
    CalibrationDialogTest::Open(kCommand, kDialog, std::move(script));
  }
};

TEST(SuggestedResistor, CarriesOneVoltAtFullScale) {
  struct Case {
    double fullScale;
    const char* text;
  };
  // The resistance is 1 V divided by the full-scale current: 1e-4 A gives 10.0 k and 4e-4 A gives
  // 2.50 k. G is the largest prefix, so 1e-12 A reads 1000 G. A full scale of 0 gives an empty
  // text instead of a division by zero.
  const Case cases[] = {{1e-1, "10.0 ohm"}, {1e-2, "100 ohm"}, {1e-3, "1.00 k"}, {1e-4, "10.0 k"},
                        {1e-5, "100 k"},    {1e-6, "1.00 M"},  {1e-8, "100 M"},  {1e-11, "100 G"},
                        {1e-12, "1000 G"},  {2.0, "0.50 ohm"}, {4e-4, "2.50 k"}, {0.0, ""}};
  for (const Case& c : cases) EXPECT_EQ(SuggestedResistorText(RoundDoubleToReal48(c.fullScale)), c.text) << c.fullScale;
}

TEST_F(CurrentCalibrationTest, OpensOnTheLowestRangeWithItsResistorAndEntries) {
  StartApp("load = resistor\n");
  // The entries are set before the dialog opens, since opening is when it fills its fields from
  // the table.
  StateOf(window()).calibration.CurrentOffset[0] = R(0.0004L);
  StateOf(window()).calibration.CurrentGain[0] = R(0.9985L);
  bool claimed = false;
  Open([&](HeadlessDialog& d) {
    EXPECT_EQ(d.Caption(), "Galvanostat");
    EXPECT_TRUE(d.IsChecked(101));
    EXPECT_FALSE(d.IsChecked(102));
    EXPECT_EQ(d.GetText(105), "Current calibration");
    EXPECT_EQ(d.ListItems(104),
              (std::vector<std::string>{"100 mA", "10 mA", "1 mA", "100 uA", "10 uA", "1 uA", "100 nA", "10 nA"}));
    EXPECT_EQ(d.ListSelection(104), 0);
    EXPECT_EQ(d.GetText(103), "10.0 ohm");
    EXPECT_EQ(d.GetText(106), "0.000400");
    EXPECT_EQ(d.GetText(107), "0.998500");
    EXPECT_EQ(sim->VornGetRange(), 0);
    EXPECT_EQ(sim->FlowingCurrent(), 0.0);
    EXPECT_TRUE(d.UnknownControlIds().empty());
    // The result is kept outside the script, where it starts as false. If the dialog never opened,
    // the expectations in the script would not run at all, but the check on claimed after it would
    // still fail.
    claimed = sim->DacGetOwner() == "Galvotrace";
    d.Press(2);
  });
  EXPECT_TRUE(claimed);
  EXPECT_TRUE(InstrumentFree());
}

TEST_F(CurrentCalibrationTest, RadioAndRangePutTheSuggestedResistorBack) {
  StartApp("load = resistor\n");
  Open([&](HeadlessDialog& d) {
    // The typed resistor is discarded by a change of mode as well as by a change of range. It has
    // to be typed again before the second check, because the first click already replaced it.
    d.Type(103, "12 k");
    d.Press(102);
    EXPECT_TRUE(d.IsChecked(102));
    EXPECT_FALSE(d.IsChecked(101));
    EXPECT_EQ(d.GetText(103), "10.0 ohm");
    d.Type(103, "12 k");
    // Range 3 is 100 uA, and 1 V / 100 uA is 10 k.
    d.Select(104, 3);
    EXPECT_EQ(d.GetText(103), "10.0 k");
    EXPECT_EQ(sim->VornGetRange(), 3);
    d.Press(101);
    EXPECT_TRUE(d.IsChecked(101));
    EXPECT_FALSE(d.IsChecked(102));
    d.Press(2);
  });
}

// Nothing is measured (the clock stands) and the entries stay as they are.
TEST_F(CurrentCalibrationTest, UnusableResistorTextsAreRefused) {
  StartApp("load = resistor\n");
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {{"10000", "Resistance text error"},
                        {"-10 k", "Resistance text error"},
                        {"ten k", "Resistance text error"},
                        {"10 kV", "Resistance text error"},
                        {"0 k", "The reference resistor must not be 0 ohm."},
                        {"0.0 ohm", "The reference resistor must not be 0 ohm."}};
  Open([&](HeadlessDialog& d) {
    d.Select(104, 3);
    d.Press(102);
    for (const Case& c : cases) {
      d.Type(103, c.typed);
      // A series of readings would advance the virtual clock, so an unchanged time proves that the
      // refusal comes before any measurement.
      const double before = Now();
      // The dialog's list of boxes grows from case to case, so the count is compared with the one
      // taken just before the press.
      const std::size_t boxes = d.MessageBoxes().size();
      d.Press(110);
      ASSERT_EQ(d.MessageBoxes().size(), boxes + 1) << c.typed;
      EXPECT_EQ(d.MessageBoxes().back().text, c.message) << c.typed;
      EXPECT_EQ(d.MessageBoxes().back().caption, "Current calibration");
      EXPECT_EQ(d.MessageBoxes().back().style, mb::kOkExclamation);
      EXPECT_EQ(Now(), before) << c.typed;
      EXPECT_EQ(d.GetText(103), c.typed) << "the typed text stays";
      EXPECT_EQ(d.GetText(105), "Current calibration");
      EXPECT_EQ(d.GetText(106), "0.000000");
      EXPECT_EQ(d.GetText(107), "1.000000");
    }
    d.Press(2);
  });
}

// An ideal instrument on the resistor the dialog suggests: the potential
// equals the DAC output, 1 V at full scale.
class IdealCurrentCalibrationTest : public AppTest {};

TEST_F(IdealCurrentCalibrationTest, NeutralEntriesStayNeutralAndTheStepsFollowOhmsLaw) {
  // The loopback makes the reading equal to the DAC output, so the expected entries can be
  // calculated exactly.
  instrument.dacLoopback = true;  // full scale 10 uA: "100 k" carries 1 V
  StartApp();
  // Range 0 gets entries that are not neutral while range 1 keeps neutral ones, so one dialog
  // covers both situations.
  StateOf(window()).calibration.CurrentOffset[0] = R(0.01L);
  StateOf(window()).calibration.CurrentGain[0] = R(1.02L);
  std::vector<std::string> entries;
  host->ScriptDialog(kDialog, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(103), "100 k");
    d.Press(102);
    d.Select(104, 1);  // neutral entries
    // Opening the dialog or changing the range may already have set outputs; clearing the list
    // leaves those of the coming step.
    instrument.dacOutputs.clear();
    d.Press(110);
    entries = {d.GetText(106), d.GetText(107)};
    // With offset 0 and gain 1 the step commands 0 V and then 1 V, and both entries come out as
    // they went in.
    EXPECT_EQ(instrument.dacOutputs, (std::vector<double>{0.0, 1.0}));
    d.Select(104, 0);
    instrument.dacOutputs.clear();
    d.Press(110);
    // Zero: the output (0 - 0.01) x 1.02 reads back as it is, so the offset
    // becomes 0.01 + that / (100 k x 10 uA); full scale then commands
    // (1 - new offset) x gain, and the gain becomes 1.02 x 1 V / that.
    const Extended off = R(0.01L).Value(), gain = R(1.02L).Value();
    const Extended zero = R(-off * gain).Value();
    const Extended rIfs = R(1e5L).Value() * instrument.vornFullScale;
    const Extended newOffset = R(off + R(SeriesMean(zero)).Value() / rIfs).Value();
    const Extended full = R((1 - newOffset) * gain).Value();
    ASSERT_EQ(instrument.dacOutputs.size(), 2u);
    EXPECT_EQ(instrument.dacOutputs[0], static_cast<double>(zero));
    EXPECT_EQ(instrument.dacOutputs[1], static_cast<double>(full));
    EXPECT_EQ(d.GetText(106), EntryText(R(newOffset)));
    EXPECT_EQ(d.GetText(107), EntryText(R(gain * rIfs / R(SeriesMean(full)).Value())));
    d.Press(2);
  });
  host->SendCommand(kCommand);
  EXPECT_EQ(entries, (std::vector<std::string>{"0.000000", "1.000000"}));
  // Input set-up before the output, switching before the series, disabled after.
  const auto& calls = instrument.calls;
  // Gives the position of the first call of that name. A name that is absent gives the length of
  // the list, which makes EXPECT_LT fail when it stands on the left.
  const auto at = [&](const std::string& name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
  EXPECT_LT(at("AdcSelectRangeFor"), at("DacSetOutput"));
  EXPECT_LT(at("VornEnable"), at("TimersDelay"));
  // The script presses Execute twice, and the complete call list holds two disables.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "VornDisable"), 2);
}

// The simulator's own current errors on the 100 uA range, measured through
// a potential calibration of the 2 V input range that is exact.
TEST_F(CurrentCalibrationTest, ZeroingFindsTheOffsetAloneAndFullCalibrationTheGain) {
  StartApp("noise = 0\nload = resistor\nresistor = 10000\n");
  const InstrumentErrors& e = sim->errors();
  // Taking off the input's own offset and dividing by its own gain cancels the error of the
  // potential reading. What remains in the measurement is the error of the current source, which
  // is what the dialog has to find.
  StateOf(window()).calibration.PotentialOffset[4] = R(e.adcOffset[4]);
  StateOf(window()).calibration.PotentialGain[4] = R(1.0 / e.adcGain[4]);
  Open([&](HeadlessDialog& d) {
    d.Select(104, 3);
    EXPECT_EQ(d.GetText(103), "10.0 k");
    d.Press(110);  // only zeroing
    EXPECT_NEAR(Field(d, 106), e.currentOffset[3], 4e-5) << "one step of the 2 V range";
    // With only zeroing selected, the gain entry must not move even though the simulated source
    // has a gain error.
    EXPECT_EQ(d.GetText(107), "1.000000");
    EXPECT_EQ(sim->FlowingCurrent(), 0.0) << "the galvanostat is disabled after the series";
    d.Press(102);
    d.Press(110);
    EXPECT_NEAR(Field(d, 106), e.currentOffset[3], 4e-5);
    // The source multiplies the commanded value by its gain, so the correcting entry is the
    // reciprocal.
    EXPECT_NEAR(Field(d, 107), 1.0 / e.currentGain[3], 6e-5);
    // The answer is queued first, because the question appears while button 1 is being handled.
    d.AnswerNextMessageBox(mb::kIdNo);
    d.Press(1);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, "Save the calibration file VORN.CAL?");
    EXPECT_EQ(d.MessageBoxes()[0].caption, "Current calibration");
    EXPECT_EQ(d.MessageBoxes()[0].style, mb::kYesNoQuestion);
  });
  // Answering No declines the file alone: the new offset is in the program's table, yet no
  // vorn.cal exists.
  EXPECT_NEAR(static_cast<double>(Table().CurrentOffset[3].Value()), e.currentOffset[3], 4e-5);
  EXPECT_FALSE(std::filesystem::exists(CalibrationFile()));
  EXPECT_TRUE(InstrumentFree());
}

TEST_F(CurrentCalibrationTest, OnlyZeroingLeavesTheGainByteForByte) {
  StartApp("noise = 0\nload = resistor\n");
  // A gain other than 1 is needed here, since a gain reset to neutral would otherwise go
  // unnoticed.
  StateOf(window()).calibration.CurrentGain[3] = R(1.001234L);
  Open([&](HeadlessDialog& d) {
    d.Select(104, 3);
    d.Press(110);
    EXPECT_NE(d.GetText(106), "0.000000");
    d.AnswerNextMessageBox(mb::kIdYes);
    d.Press(1);
  });
  EXPECT_EQ(Table().CurrentGain[3], R(1.001234L));
  EXPECT_NE(Table().CurrentOffset[3], Real48());
  // The file is compared with the whole table, so ranges and groups the dialog did not touch are
  // covered too.
  EXPECT_EQ(FileBytes(CalibrationFile()), TableBytes(Table()));
}

TEST_F(CurrentCalibrationTest, CancelAfterExecuteLeavesTheTableAlone) {
  StartApp("load = resistor\n");
  const TCalibrationTable before = Table();
  Open([&](HeadlessDialog& d) {
    d.Select(104, 3);
    d.Press(102);
    d.Press(110);
    // Makes sure the step really changed an entry; without that, an unchanged table after Cancel
    // would prove nothing.
    EXPECT_NE(d.GetText(106), "0.000000");
    d.Press(2);
  });
  EXPECT_EQ(Table(), before);
  EXPECT_FALSE(std::filesystem::exists(CalibrationFile()));
  EXPECT_TRUE(InstrumentFree());
}

// No potential across the resistor at full scale: no gain can be derived,
// and neither entry of the step is kept.
TEST_F(CurrentCalibrationTest, AZeroReadingAtFullScaleIsRefused) {
  // At 100 uA the simulated resistor carries 1e-10 V, which reads as 0, while the dialog still
  // reckons with its suggested 10.0 k. The new gain is found by dividing by this reading, so a
  // zero has to be refused.
  StartApp("noise = 0\nerrors = no\nload = resistor\nresistor = 1e-6\n");  // the terminals shorted
  Open([&](HeadlessDialog& d) {
    d.Select(104, 3);
    d.Press(102);
    d.Press(110);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              "The potential measured at full-scale current is 0 V, so no gain can be derived. Check that the "
              "reference resistor is connected.");
    EXPECT_EQ(d.GetText(105), "Current calibration");
    // The zero step had already run by then, but its offset is dropped together with the gain.
    EXPECT_EQ(d.GetText(106), "0.000000");
    EXPECT_EQ(d.GetText(107), "1.000000");
    EXPECT_EQ(sim->FlowingCurrent(), 0.0);
    // Confirming with OK and Yes shows that the refused step does not reach the table by that way
    // either.
    d.AnswerNextMessageBox(mb::kIdYes);
    d.Press(1);
  });
  EXPECT_EQ(Table(), TCalibrationTable::Neutral());
}

TEST_F(CurrentCalibrationTest, AnEntryThatIsNoNumberRefusesTheClick) {
  StartApp("load = resistor\n");
  Open([&](HeadlessDialog& d) {
    // The bad text is not rejected while typing but at the next click that would leave the current
    // mode or range.
    d.Type(106, "0.001x");
    d.Press(102);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, "Invalid value of calibration");
    EXPECT_EQ(d.MessageBoxes()[0].caption, "Current calibration");
    EXPECT_TRUE(d.IsChecked(101)) << "the mode stays";
    EXPECT_FALSE(d.IsChecked(102));
    EXPECT_EQ(d.GetText(106), "0.001x");
    d.Select(104, 4);
    EXPECT_EQ(d.ListSelection(104), 0) << "the range stays";
    // The refusal comes before the instrument is switched, so the list and the hardware range
    // still agree.
    EXPECT_EQ(sim->VornGetRange(), 0);
    d.Type(106, "0.001");
    d.Select(104, 4);
    EXPECT_EQ(d.GetText(103), "100 k");
    // Coming back to range 0 shows that the dialog remembers entries by range while it is open,
    // and writes them with six decimals: "0.001" returns as "0.001000".
    d.Select(104, 0);
    EXPECT_EQ(d.GetText(106), "0.001000");
    d.Press(111);
    EXPECT_EQ(d.HelpRequests(), (std::vector<std::string>{"VORNCAL.HLP"}));
    d.PressEscape();
  });
  // Escape acts like Cancel, so the 0.001 accepted inside the dialog never gets into the table.
  EXPECT_EQ(Table(), TCalibrationTable::Neutral());
}

}  // namespace
}  // namespace galvo::testing
