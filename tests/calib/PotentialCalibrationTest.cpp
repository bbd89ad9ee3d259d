// The potential calibration dialog (Setup > Potential calibration, 601) on
// the simulated instrument: opening, the test output of each range, the Zero
// and Range steps, the refusals, OK with its save question, Cancel, help.

#include <cmath>

#include "CalibrationDialogSupport.h"
#include "calib/CalibrationEntries.h"
#include "drivers/sim/RangeTables.h"
#include "drivers/sim/Real48Rounding.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

// Drives the calibration dialog by script on simulated converters and compares its fields, message
// boxes, output current and clock with values worked out here. A test starts the program with
// simulator settings, opens the dialog with a lambda that presses and types, and then checks the
// calibration table and file after the dialog has closed. In the scripts 101 is Zero, 102 Range,
// 103 the potential in mV, 104 the range list, 107 the offset, 108 the gain, 110 Execute, 1 OK and
// 2 Cancel. An answer to a message box has to be queued before the press that raises the box.
constexpr const char* kDialog = "CALIBR_POTENTIAL";
constexpr int kCommand = cmd::kPotentialCalibration;
// With noise and converter errors off, a reading depends only on the output and the load, so tests
// can compare fields with fixed text such as "0.003500".
constexpr const char* kResistorOnly = "noise = 0\nerrors = no\nload = resistor\n";
// Leaves the converter errors on but the noise off: readings are wrong by a repeatable amount, so
// there is something to calibrate and the result can still be computed exactly.
constexpr const char* kErrorsNoNoise = "noise = 0\nload = resistor\n";

class PotentialCalibrationTest : public CalibrationDialogTest {
 protected:
  // Hides the base class's Open, so the call inside has to be qualified. The script has run and
  // the dialog is closed when this returns, which is why lambdas may capture locals by reference
  // and tests check the table right after it.
  void Open(std::function<void(HeadlessDialog&)> script) {
    CalibrationDialogTest::Open(kCommand, kDialog, std::move(script));
  }
};

TEST_F(PotentialCalibrationTest, OpensOnTheLowestRangeWithTheTablesEntriesAndHoldsTheInstrument) {
  StartApp(kResistorOnly);
  // Set after the start and before opening, since the dialog takes its fields from the table in
  // memory; six decimals turn -0.0012 into "-0.001200".
  StateOf(window()).calibration.PotentialOffset[0] = R(-0.0012L);
  StateOf(window()).calibration.PotentialGain[0] = R(1.0005L);
  const int paints = host->PaintCount();
  bool claimed = false;
  Open([&](HeadlessDialog& d) {
    EXPECT_EQ(d.Caption(), "Galvanostat");
    EXPECT_TRUE(d.IsChecked(101));
    EXPECT_FALSE(d.IsChecked(102));
    EXPECT_EQ(d.GetText(103), "0");
    EXPECT_EQ(d.GetText(105), "Reference resistor: 10k");
    EXPECT_EQ(d.GetText(106), "Potential calibration");
    EXPECT_EQ(d.ListItems(104),
              (std::vector<std::string>{"+-100 mV", "+-200 mV", "+-500 mV", "+-1 V", "+-2 V", "+-5 V", "+-10 V"}));
    EXPECT_EQ(d.ListSelection(104), 0);
    EXPECT_EQ(d.GetText(107), "-0.001200");
    EXPECT_EQ(d.GetText(108), "1.000500");
    EXPECT_EQ(sim->AdcGetRange(), 0);
    EXPECT_EQ(sim->VornGetRange(), 3) << "the 100 uA range drives the 10 kOhm resistor";
    EXPECT_EQ(sim->FlowingCurrent(), 0.0) << "no current until a range or Range is chosen";
    // Ownership is recorded while the dialog is up, because closing it frees the instrument again
    // and a check afterwards would find no owner.
    claimed = sim->AdcGetOwner() == "Galvotrace" && sim->VornGetOwner() == "Galvotrace";
    EXPECT_TRUE(d.UnknownControlIds().empty());
    d.Press(2);
  });
  EXPECT_TRUE(claimed);
  EXPECT_TRUE(InstrumentFree());
  EXPECT_GT(host->PaintCount(), paints) << "the main window is redrawn";
}

// 80 % of the full scale in millivolts, at most 1600, and that potential
// across the 10 kOhm resistor from the 100 uA range.
TEST_F(PotentialCalibrationTest, RangeSetsTheExpectedPotentialOfEachRange) {
  StartApp(kResistorOnly);
  struct Case {
    int range;
    const char* field;
    double amperes;
  };
  // For +-1 V, 80 % is 800 mV, and 0.8 V / 10 kOhm = 80 uA. For +-5 V, 80 % would be 4000 mV, so
  // the limit gives 1600 mV and 160 uA, the same as for +-2 V and +-10 V.
  const Case cases[] = {{0, "80", 8e-6},     {1, "160", 16e-6},   {2, "400", 40e-6},  {3, "800", 80e-6},
                        {4, "1600", 160e-6}, {5, "1600", 160e-6}, {6, "1600", 160e-6}};
  Open([&](HeadlessDialog& d) {
    // Range is chosen once, before the loop: each later selection in the list has to renew both
    // the potential field and the output by itself.
    d.Press(102);
    for (const Case& c : cases) {
      d.Select(104, c.range);
      EXPECT_EQ(d.GetText(103), c.field) << c.range;
      EXPECT_EQ(sim->AdcGetRange(), c.range);
      EXPECT_NEAR(sim->FlowingCurrent(), c.amperes, 1e-4 * 5.0 / 65536) << c.range;  // one DAC step
    }
    // Going back to Zero must switch the output off exactly, so the current is compared with 0.0
    // and not within a DAC step.
    d.Press(101);
    EXPECT_EQ(d.GetText(103), "0");
    EXPECT_EQ(sim->FlowingCurrent(), 0.0);
    d.Press(2);
  });
}

TEST_F(PotentialCalibrationTest, TestOutputGoesThroughTheCurrentCalibrationOfTheCopy) {
  StartApp(kResistorOnly);
  // Index 3 is the 100 uA current range that drives the resistor, not the potential range; both
  // happen to be 3 in this test.
  StateOf(window()).calibration.CurrentOffset[3] = R(0.01L);
  StateOf(window()).calibration.CurrentGain[3] = R(1.02L);
  Open([&](HeadlessDialog& d) {
    d.Select(104, 3);
    d.Press(102);
    // The wanted 0.8 V loses the offset and is then multiplied by the gain: (0.8 - 0.01) * 1.02 =
    // 0.8058 V, about 80.58 uA. It is passed through the DAC code and back because the output can
    // only take whole steps, and the tolerance below is much finer than one step.
    const double dac = CodeToVolts(VoltsToCode((0.8 - 0.01) * 1.02, 2.5), 2.5);
    EXPECT_NEAR(sim->FlowingCurrent(), 1e-4 * dac, 1e-12);
    d.Press(2);
  });
}

// What the simulated converter reads, noise off: the range's errors, then its step.
Extended RawReading(const SimulatedInstrument& sim, double trueVolts, int range) {
  const auto r = static_cast<std::size_t>(range);
  const double fullScale = AdcRanges()[r].fullScale;
  const double volts = trueVolts * sim.errors().adcGain[r] + sim.errors().adcOffset[r];
  return RoundDoubleToReal48(CodeToVolts(VoltsToCode(volts, fullScale), fullScale));
}

// An entry as the dialog keeps it: what its field shows, read back.
Real48 Shown(const Real48& entry) { return *ReadEntry(EntryText(entry)); }

// With offset 0 and gain 1 the correction changes nothing, so the new offset is the plain mean of
// the readings. Noise is off, so one computed reading can stand for the whole series.
TEST_F(PotentialCalibrationTest, ZeroWithNeutralEntriesStoresTheRawMeanAndKeepsTheGain) {
  StartApp(kErrorsNoNoise);
  // The lowest, a middle and the highest range, calibrated in one session: the result of one must
  // survive the change to the next.
  const std::vector<int> ranges{0, 3, 6};
  Open([&](HeadlessDialog& d) {
    for (int r : ranges) {
      d.Select(104, r);
      d.Press(110);
      EXPECT_EQ(d.GetText(107), EntryText(R(SeriesMean(RawReading(*sim, 0.0, r))))) << r;
      EXPECT_EQ(d.GetText(108), "1.000000") << r;
      EXPECT_EQ(d.GetText(103), "0");
    }
    d.AnswerNextMessageBox(mb::kIdNo);
    d.Press(1);
  });
  for (int r : ranges) {
    EXPECT_EQ(Table().PotentialOffset[r], Shown(R(SeriesMean(RawReading(*sim, 0.0, r))))) << r;
    // Guards against an empty success: if the simulated offset error were 0, the comparison above
    // would also pass for a dialog that stores nothing.
    EXPECT_NE(Table().PotentialOffset[r], Real48()) << r;
    EXPECT_EQ(Table().PotentialGain[r], R(1)) << r;
  }
}

// The gain makes the corrected mean of the Range step read the potential
// typed (here what a voltmeter might show instead of the expected 800 mV).
TEST_F(PotentialCalibrationTest, RangeMakesTheCorrectedMeanReadTheTypedPotential) {
  StartApp(kErrorsNoNoise);
  Open([&](HeadlessDialog& d) {
    d.Select(104, 3);
    d.Press(110);
    d.Press(102);
    EXPECT_EQ(d.GetText(103), "800");
    // Typed after Range was pressed, since choosing Range writes the expected 800 into this field.
    // Typing does not move the output, which stays at the value set for 800 mV.
    d.Type(103, "800.5");
    d.Press(110);
    EXPECT_EQ(d.GetText(103), "800.5") << "the typed potential stays";
    d.AnswerNextMessageBox(mb::kIdNo);
    d.Press(1);
  });
  const InstrumentErrors& e = sim->errors();
  const double dac = CodeToVolts(VoltsToCode(0.8, 2.5), 2.5);
  // The real voltage at the input: the DAC voltage with the current converter's own gain and
  // offset errors, times 1e-4 A per volt, times 10 kOhm. It is close to 0.8 V but not equal to it,
  // so using 0.8 directly would give the wrong gain.
  const double across = 1e4 * 1e-4 * (e.currentGain[3] * dac + e.currentOffset[3]);
  const Real48 offset = Shown(R(SeriesMean(RawReading(*sim, 0.0, 3))));
  // Repeats the dialog's arithmetic including its roundings: offset off, times the present gain of
  // 1, then rounded to a 6-byte real. The entry is compared exactly, so leaving out an
  // intermediate R() can shift the last bits.
  const Extended mean = R((SeriesMean(RawReading(*sim, across, 3)) - offset.Value()) * 1).Value();
  EXPECT_EQ(Table().PotentialOffset[3], offset);
  // The typed potential in volts divided by the corrected mean, so that a mean of, say, 0.8010 V
  // would give a gain of 0.8005 / 0.8010 = 0.999376.
  EXPECT_EQ(Table().PotentialGain[3], Shown(R(R(0.8005L).Value() / mean)));
}

// No errors and no current, so the converter reads 0 and only the typed numbers count. The field
// is in millivolts, so 5 enters as 0.005 V. Unlike after Range, the potential goes back to 0 once
// the step is done.
TEST_F(PotentialCalibrationTest, ZeroWithATypedPotentialShiftsTheOffsetByIt) {
  StartApp(kResistorOnly);
  Open([&](HeadlessDialog& d) {
    d.Type(107, "0.001");
    d.Type(108, "2");
    d.Type(103, "5");
    d.Press(110);
    EXPECT_EQ(d.GetText(107), "0.003500") << "0.001 + 0.005 / 2";
    EXPECT_EQ(d.GetText(108), "2.000000");
    EXPECT_EQ(d.GetText(103), "0");
    d.Press(2);
  });
}

// Nothing is measured (the clock stands) and the title is back afterwards.
TEST_F(PotentialCalibrationTest, AnUnusablePotentialIsRefusedAndNothingIsMeasured) {
  StartApp(kResistorOnly);
  struct Case {
    bool range;
    const char* typed;
  };
  // A potential of 0 is listed for Range alone; other tests here execute Zero with it. The rest
  // covers trailing units, a decimal comma, an empty field and a number too large to use.
  const Case cases[] = {{true, "0"}, {true, "abc"}, {true, ""}, {false, "12 mV"}, {true, "1e300"}, {false, "1,5"}};
  Open([&](HeadlessDialog& d) {
    for (const Case& c : cases) {
      // The step is chosen before typing because the choice fills the potential field and would
      // overwrite the bad text.
      d.Press(c.range ? 102 : 101);
      d.Type(103, c.typed);
      const double before = Now();
      // Boxes pile up over the loop in one dialog, so each case checks for exactly one more than
      // before.
      const std::size_t boxes = d.MessageBoxes().size();
      d.Press(110);
      ASSERT_EQ(d.MessageBoxes().size(), boxes + 1) << c.typed;
      const THeadlessMessageBox& box = d.MessageBoxes().back();
      EXPECT_EQ(box.text, "Invalid value of potential") << c.typed;
      EXPECT_EQ(box.caption, "Potential calibration");
      EXPECT_EQ(box.style, mb::kOkExclamation);
      EXPECT_EQ(Now(), before) << c.typed;
      EXPECT_EQ(d.GetText(106), "Potential calibration");
      EXPECT_EQ(d.GetText(107), "0.000000");
      EXPECT_EQ(d.GetText(108), "1.000000");
    }
    d.Press(2);
  });
}

TEST_F(PotentialCalibrationTest, ExecuteSaysProcessingWhileItMeasures) {
  StartApp(kResistorOnly);
  std::string titleDuring;
  Cursor cursorDuring = Cursor::Arrow;
  HeadlessDialog* open = nullptr;
  // The hook runs at conversions, the one moment when the dialog can be seen in the middle of
  // Execute. It records the first one only, and stays idle while the pointer is null.
  sim->clock().SetConversionHook([&](SimClock&) {
    if (open && titleDuring.empty()) {
      titleDuring = open->GetText(106);
      cursorDuring = host->CurrentCursor();
    }
  });
  Open([&](HeadlessDialog& d) {
    d.Press(102);
    const double current = sim->FlowingCurrent();
    open = &d;
    const double before = Now();
    d.Press(110);
    // Cleared before the script ends, so that a later conversion cannot reach a dialog that is
    // gone.
    open = nullptr;
    EXPECT_EQ(sim->FlowingCurrent(), current) << "Execute measures the output as it stands";
    EXPECT_GT(current, 0.0);
    // 100 ms settling, then 2000 readings 0.1 ms apart.
    EXPECT_NEAR(Now() - before, 0.1 + 2000 * (0.1e-3 + 1e-3), 1e-9);
    EXPECT_EQ(d.GetText(106), "Potential calibration");
    d.Press(2);
  });
  EXPECT_EQ(titleDuring, "Processing ...");
  EXPECT_EQ(cursorDuring, Cursor::Busy);
  EXPECT_EQ(host->CurrentCursor(), Cursor::Arrow);
}

// A step that would divide by zero, or give an entry no 6-byte real holds,
// is refused with a message; the entries stay as they were.
TEST_F(PotentialCalibrationTest, DivisionsByZeroAndOverflowsAreRefused) {
  struct Case {
    const char* name;
    const char* settings;
    bool range;
    const char* gain;
    const char* potential;
    const char* message;
    bool measures;
    std::uint8_t adcInput = 2;  // 3 is a free input: no potential reaches it
  };
  // A gain of 0 is refused before measuring, the other two cases only after it, as the clock
  // shows. In the last one 1.6e38 mV is 1.6e35 V and still fits, but divided by about 0.37 mV it
  // gives some 4.3e38, above the largest 6-byte real of about 1.7e38.
  const Case cases[] = {
      {"gain 0, Zero", kResistorOnly, false, "0", "0",
       "The gain of this range is 0, so the calibration cannot use it. Enter the gain first (1.000000 when it is not "
       "known).",
       false},
      {"gain 0, Range", kResistorOnly, true, "0", "800",
       "The gain of this range is 0, so the calibration cannot use it. Enter the gain first (1.000000 when it is not "
       "known).",
       false},
      {"no potential at the input", kResistorOnly, true, "1", "800",
       "The potential measured is 0 V, so no gain can be derived. Check that the reference resistor is connected.",
       true, 3},
      // The input reads only the range's offset error (-0.37 mV with the default seed).
      {"gain beyond a 6-byte real", kErrorsNoNoise, true, "1", "1.6e38",
       "The result is too large for a calibration value; the entries are left as they were. Check the real "
       "potential.",
       true, 3},
  };
  for (const Case& c : cases) {
    // The previous case answered Yes and wrote its table, perhaps with gain 0. The file has to go
    // before the start, or the next case would begin with those entries.
    std::filesystem::remove(CalibrationFile());
    StartApp(c.settings);
    // Chosen before the dialog opens, so that the measurement runs on this input.
    StateOf(window()).settings.adcInput = c.adcInput;
    Open([&](HeadlessDialog& d) {
      d.Select(104, 3);
      d.Press(c.range ? 102 : 101);
      d.Type(108, c.gain);
      d.Type(103, c.potential);
      const double before = Now();
      d.Press(110);
      ASSERT_EQ(d.MessageBoxes().size(), 1u) << c.name;
      EXPECT_EQ(d.MessageBoxes()[0].text, c.message) << c.name;
      EXPECT_EQ(d.MessageBoxes()[0].caption, "Potential calibration");
      EXPECT_EQ(Now() > before, c.measures) << c.name;
      EXPECT_EQ(d.GetText(106), "Potential calibration") << c.name;
      d.AnswerNextMessageBox(mb::kIdYes);
      d.Press(1);
    });
    // What was typed stays typed; nothing derived was stored.
    EXPECT_EQ(Table().PotentialOffset[3], Real48()) << c.name;
    // A gain of 0 typed by the user is kept and saved as it is; the refusal concerns the
    // calibration step, not the entry.
    EXPECT_EQ(Table().PotentialGain[3], R(std::stold(c.gain))) << c.name;
    EXPECT_EQ(FileBytes(CalibrationFile()), TableBytes(Table())) << c.name;
  }
}

// OK has two separate effects: the table in memory changes whatever the answer, while the file
// depends on it. No comes first, so no saved file is carried into the Yes round.
TEST_F(PotentialCalibrationTest, OkPutsTheEntriesInForceAndYesAloneWritesTheFile) {
  for (int answer : {mb::kIdNo, mb::kIdYes}) {
    StartApp(kErrorsNoNoise);
    std::filesystem::remove(CalibrationFile());
    const TCalibrationTable before = Table();
    Open([&](HeadlessDialog& d) {
      // Zero on range 0, both preset at opening. The simulated offset error makes the new offset
      // differ from 0, which the checks below need.
      d.Press(110);
      d.AnswerNextMessageBox(answer);
      d.Press(1);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, "Save the calibration file VORN.CAL?");
      EXPECT_EQ(d.MessageBoxes()[0].caption, "Potential calibration");
      EXPECT_EQ(d.MessageBoxes()[0].style, mb::kYesNoQuestion);
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_NE(Table(), before) << "in force on Yes and No alike";
    EXPECT_NE(Table().PotentialOffset[0], Real48());
    EXPECT_EQ(std::filesystem::exists(CalibrationFile()), answer == mb::kIdYes);
    if (answer == mb::kIdYes) {
      EXPECT_EQ(FileBytes(CalibrationFile()), TableBytes(Table()));
    }
    EXPECT_TRUE(InstrumentFree());
  }
}

TEST_F(PotentialCalibrationTest, TheSavedFileCarriesTheReservedGroupsAsLoaded) {
  std::vector<std::uint8_t> loaded(TCalibrationTable::kSize);
  // A pattern with neighbouring bytes that differ, so a shifted, zeroed or rebuilt group would
  // show up in the comparison.
  for (std::size_t i = 0; i < loaded.size(); ++i) loaded[i] = static_cast<std::uint8_t>(i * 7 + 3);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program starts and loads it.
  std::ofstream(directory.path() / "vorn.cal", std::ios::binary)
      .write(reinterpret_cast<const char*>(loaded.data()), static_cast<std::streamsize>(loaded.size()));
  StartApp(kErrorsNoNoise);
  Open([&](HeadlessDialog& d) {
    // The pattern also fills range 0's entries with meaningless numbers; 0 and 1 replace them so
    // that the step starts from neutral values.
    d.Type(107, "0");
    d.Type(108, "1");
    d.Press(110);
    d.AnswerNextMessageBox(mb::kIdYes);
    d.Press(1);
  });
  const std::vector<std::uint8_t> saved = FileBytes(CalibrationFile());
  ASSERT_EQ(saved.size(), TCalibrationTable::kSize);
  EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 192, loaded.begin())) << "reserved groups byte for byte";
  // Only range 0's entries changed (both fields were read), and to the values typed.
  for (std::size_t at = 192; at < saved.size(); ++at)
    if (at >= 198 && (at < 240 || at >= 246)) {
      EXPECT_EQ(saved[at], loaded[at]) << at;
    }
  // In a 6-byte real the exponent comes first with a bias of 129, so 0x81 means 2^0, and a
  // mantissa of zeros with its implied leading 1 makes exactly 1.
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + 240, saved.begin() + 246),
            (std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0}))
      << "gain 1";
}

TEST_F(PotentialCalibrationTest, CancelAndEscLeaveTheTableAlone) {
  for (bool escape : {false, true}) {
    StartApp(kErrorsNoNoise);
    const TCalibrationTable before = Table();
    Open([&](HeadlessDialog& d) {
      // Both steps are executed first, so at the time of leaving there are new entries to discard
      // and a test current to switch off.
      d.Press(110);
      d.Press(102);
      d.Press(110);
      EXPECT_NE(d.GetText(107), "0.000000");
      if (escape)
        d.PressEscape();
      else
        d.Press(2);
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_EQ(Table(), before);
    EXPECT_FALSE(std::filesystem::exists(CalibrationFile()));
    EXPECT_TRUE(InstrumentFree());
    EXPECT_EQ(sim->FlowingCurrent(), 0.0);
  }
}

// Changing the range first stores the fields under the old range and then shows the new one's.
// Mixing up that order would put range 0's values into range 2. Leading blanks and an exponent are
// accepted.
TEST_F(PotentialCalibrationTest, TypedEntriesBelongToTheRangeShownWhileTheyWereTyped) {
  StartApp(kResistorOnly);
  Open([&](HeadlessDialog& d) {
    d.Type(107, "  0.0015");
    d.Type(108, "1.002e0");
    d.Select(104, 2);
    EXPECT_EQ(d.GetText(107), "0.000000");
    EXPECT_EQ(d.GetText(108), "1.000000");
    d.Select(104, 0);
    EXPECT_EQ(d.GetText(107), "0.001500");
    EXPECT_EQ(d.GetText(108), "1.002000");
    d.Select(104, 5);
    d.Type(108, "0.9990");
    d.AnswerNextMessageBox(mb::kIdNo);
    d.Press(1);
  });
  EXPECT_EQ(Table().PotentialOffset[0], R(0.0015L));
  EXPECT_EQ(Table().PotentialGain[0], R(1.002L));
  EXPECT_EQ(Table().PotentialGain[5], R(0.999L)) << "OK reads the range shown";
  EXPECT_EQ(Table().PotentialGain[2], R(1));
}

// A typed entry that is no number would silently not take: the user is told,
// and the step it was typed for does not happen.
TEST_F(PotentialCalibrationTest, AnEntryThatIsNoNumberIsToldAndHoldsTheDialog) {
  StartApp(kResistorOnly);
  Open([&](HeadlessDialog& d) {
    d.Type(108, "1,002");
    d.Select(104, 3);
    // Leaving the range needs its fields read first; as 1,002 cannot be read, the selection is put
    // back and the text stays for correction.
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, "Invalid value of calibration");
    EXPECT_EQ(d.MessageBoxes()[0].caption, "Potential calibration");
    EXPECT_EQ(d.ListSelection(104), 0) << "the list stays on the range the entry was typed for";
    EXPECT_EQ(d.GetText(108), "1,002");
    EXPECT_EQ(d.Focus(), 108);

    const double before = Now();
    // Execute and OK read the same fields, so each is stopped by one more box until the entry is
    // corrected.
    d.Press(110);
    EXPECT_EQ(d.MessageBoxes().size(), 2u);
    EXPECT_EQ(Now(), before) << "Execute measures nothing";
    EXPECT_EQ(d.GetText(106), "Potential calibration");

    d.Press(1);
    EXPECT_EQ(d.MessageBoxes().size(), 3u);
    EXPECT_FALSE(d.Ended()) << "OK keeps the dialog open";

    d.Type(108, "1.002");
    d.AnswerNextMessageBox(mb::kIdNo);
    d.Press(1);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(Table().PotentialGain[0], R(1.002L));
}

TEST_F(PotentialCalibrationTest, HelpOpensTheCalibrationDocumentAndKeepsTheDialog) {
  StartApp(kResistorOnly);
  Open([&](HeadlessDialog& d) {
    d.Press(111);
    EXPECT_EQ(d.HelpRequests(), (std::vector<std::string>{"VORNCAL.HLP"}));
    EXPECT_FALSE(d.Ended());
    d.Press(2);
  });
}

TEST_F(PotentialCalibrationTest, AFailedClaimOpensNothing) {
  // Two causes with two messages: in the first round the settings do not report everything as
  // ready, in the second another owner holds the converter.
  for (const char* settings : {"ready = adc, dac, timers\n", kResistorOnly}) {
    StartApp(settings);
    SimulatedInstrumentOptions other;
    other.clock = ClockKind::Virtual;
    // The second instrument shares the settings and the owner directory with the program's own,
    // which is how the claim made through one is seen by the other.
    other.settingsFile = directory.path() / "simulator.conf";
    other.ownerDirectory = directory.path() / "owners";
    auto another = MakeSimulatedInstrument(other);
    const bool inUse = std::string(settings) == kResistorOnly;
    if (inUse) another->AdcSetOwner("Other program");
    // Sent directly and not through Open, because no dialog is expected and a script would never
    // run.
    host->SendCommand(kCommand);
    EXPECT_TRUE(host->DialogLog().empty()) << settings;
    EXPECT_EQ(MessageCodes(), std::vector<int>{inUse ? msg::kSystemInUse : msg::kSystemNotReady});
    if (inUse) another->AdcSetOwner("");
  }
}

TEST_F(PotentialCalibrationTest, AFailedSaveIsToldAndTheEntriesStillTakeEffect) {
  StartApp(kErrorsNoNoise);
  // A directory under the file's name makes the write fail on any system, without depending on
  // access rights.
  std::filesystem::create_directory(CalibrationFile());  // no file can take its place
  Open([&](HeadlessDialog& d) {
    d.Press(110);
    d.AnswerNextMessageBox(mb::kIdYes);
    d.Press(1);
    ASSERT_EQ(d.MessageBoxes().size(), 2u);
    // Searching from position 0 only makes this a test of the beginning; the reason in brackets is
    // left open.
    EXPECT_EQ(d.MessageBoxes()[1].text.rfind("The calibration file could not be written (", 0), 0u);
    EXPECT_EQ(d.MessageBoxes()[1].caption, "Potential calibration");
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_NE(Table().PotentialOffset[0], Real48());
  EXPECT_TRUE(std::filesystem::is_directory(CalibrationFile()));
}

}  // namespace
}  // namespace galvo::testing
