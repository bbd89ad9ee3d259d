// "Measurement parameters" and the quick settings of the next run.

#include <gtest/gtest.h>

#include <map>

#include "MessageCodes.h"
#include "platform/MessageBox.h"
#include "support/AppFixture.h"
#include "units/ValueParsing.h"

namespace galvo::testing {
namespace {

using Texts = std::map<int, std::string>;

class ParametersTest : public AppTest {
 protected:
  void SetUp() override { StartApp(); }
  // A fresh program; the old window goes before its host.
  void Restart() {
    app.reset();
    host.reset();
    StartApp();
  }

  // Opens the dialog, remembers what it showed, types and presses a button.
  void RunParameters(const Texts& typed, int button = 1) {
    // The script has to be registered before the command is sent, since the dialog runs inside
    // SendCommand. It holds references to the arguments, which stay alive because the call returns
    // after the dialog is closed.
    host->ScriptDialog("PARAMETERS", [&](HeadlessDialog& d) {
      shown.clear();
      // The texts are read before anything is typed, so shown keeps what the dialog opened with.
      // Typing then goes by ascending id, the order of the map, however a case lists its fields.
      for (int id = 101; id <= 111; ++id) shown[id] = d.Control(id)->text;
      for (const auto& [id, text] : typed) d.Type(id, text);
      d.Press(button);
    });
    host->SendCommand(202);
  }

  Texts shown;
};

TEST_F(ParametersTest, OpensWithTheRecordTheSettingsAndTheRangesARunWouldUse) {
  // The name has more than twenty characters; control 111 is expected to show the first twenty, "a
  // range name longer " with its trailing space.
  instrument.vornRangeName = "a range name longer than twenty";
  instrument.calls.clear();
  RunParameters({}, 2);
  const Texts expected = {{101, "0"},
                          {102, "100 s"},
                          {103, "-1"},
                          {104, "1 V"},
                          {105, "1 uA"},
                          {106, "10.0"},
                          {107, "2"},
                          {108, "Input " + std::to_string(StateOf(window()).settings.adcInput)},
                          {109, "Range 3"},
                          {110, "+-2 V"},
                          {111, "a range name longer "}};
  EXPECT_EQ(shown, expected);
  // Asked without a claim.
  for (const auto& call : instrument.calls) EXPECT_EQ(call.find("Owner"), std::string::npos) << call;
}

TEST_F(ParametersTest, CancelChangesNothingAndDoesNotRepaint) {
  const TMeasurementRecord before = CurrentOf(window()).record;
  const int paints = host->PaintCount();
  // Each typed value differs from the one shown at opening, so a field applied in spite of Cancel
  // would show in the record or, for 107, in the check mark.
  RunParameters({{102, "5 s"}, {106, "50"}, {107, "3"}}, 2);
  EXPECT_EQ(CurrentOf(window()).record, before);
  EXPECT_EQ(host->PaintCount(), paints);
  EXPECT_TRUE(host->IsChecked(401));
}

// Every step of OK runs, whatever the earlier ones said.
TEST_F(ParametersTest, EachFieldIsAppliedOrRefusedOnItsOwnInTheStatedOrder) {
  struct Case {
    const char* what;
    Texts typed;
    Extended periodBeforeMs;
    bool threeElectrodes;  // whether the driver offers them
    std::vector<int> messages;
    const char* timeMax;
    const char* current;
    Extended periodMs;
    int checkedItem;
  };
  // The point check divides the axis by the period and warns with 9 above 16000 points: 100 s at 5
  // ms makes 20000, 150 s at 10 ms 15000, 200 s at 10 ms 20000. It warns without undoing the
  // values. In the first case the new period is refused with 11, yet 9 follows, because the old 5
  // ms stays in force. The value 259 would become 3 if cut to a byte, so its refusal shows that
  // the whole number is checked.
  const Case cases[] = {
      {"everything refused",
       {{101, "abc"}, {103, "x"}, {105, "5 uX"}, {106, "0"}, {107, "3"}},
       5,
       false,
       {5, 10, 7, 11, 9, 12},
       "100 s",
       "1 uA",
       5,
       401},
      {"100 s at 5 ms warns and keeps it", {{106, "5"}}, 10, true, {9}, "100 s", "1 uA", 5, 401},
      {"a longer axis", {{102, "150 s"}}, 10, true, {}, "150 s", "1 uA", 10, 401},
      {"an axis with too many points", {{102, "200 s"}}, 10, true, {9}, "200 s", "1 uA", 10, 401},
      {"negative period", {{106, "-5"}}, 10, true, {11}, "100 s", "1 uA", 10, 401},
      {"period no number", {{106, "10 ms"}}, 10, true, {11}, "100 s", "1 uA", 10, 401},
      {"period too small to hold", {{106, "1e-50"}}, 10, true, {11}, "100 s", "1 uA", 10, 401},
      {"current accepted", {{105, "5 uA"}}, 10, true, {}, "100 s", "5 uA", 10, 401},
      {"electrodes offered", {{107, "3"}}, 10, true, {}, "100 s", "1 uA", 10, 402},
      {"electrodes in hexadecimal", {{107, " $4"}}, 10, true, {}, "100 s", "1 uA", 10, 403},
      {"electrodes not offered", {{107, "3"}}, 10, false, {12}, "100 s", "1 uA", 10, 401},
      {"electrodes beyond a byte", {{107, "259"}}, 10, true, {12}, "100 s", "1 uA", 10, 401},
      {"electrodes no count", {{107, "2.5"}}, 10, true, {12}, "100 s", "1 uA", 10, 401},
  };
  for (const auto& c : cases) {
    // The instrument is replaced and its electrodes set before Restart, so the new program meets
    // this case's driver from the start, without calls or settings of the case before.
    instrument = FakeInstrument{};
    instrument.electrodes[3] = c.threeElectrodes;
    Restart();
    // The period goes straight into the record, in seconds, and not into the method; the
    // comparison of the two below therefore needs OK to store the record.
    CurrentOf(window()).record.period = *Real48::FromValue(c.periodBeforeMs / 1000);
    const int paints = host->PaintCount();

    RunParameters(c.typed);

    EXPECT_EQ(UserMessageCodes(*host), c.messages) << c.what;
    const TMeasurementRecord& r = CurrentOf(window()).record;
    EXPECT_EQ(r.timeMax.Get(), c.timeMax) << c.what;
    EXPECT_EQ(CurrentOf(window()).timeScale.maximum, ParseTimeRange("0", c.timeMax)->maximum) << c.what;
    EXPECT_EQ(r.current.Get(), c.current) << c.what;
    EXPECT_EQ(host->ChildText(902), c.current) << c.what;
    EXPECT_EQ(r.period, *Real48::FromValue(c.periodMs / 1000)) << c.what;
    for (int item = 401; item <= 403; ++item) EXPECT_EQ(host->IsChecked(item), item == c.checkedItem) << c.what;
    // Item and count are tied by a fixed offset: 401 - 399 = 2 electrodes, and 403 gives 4.
    EXPECT_EQ(StateOf(window()).settings.electrodes, c.checkedItem - 399) << c.what;
    // The method mirrors the record, and the window is repainted.
    EXPECT_EQ(StateOf(window()).config.methods[StateOf(window()).config.currentMethodIndex], r) << c.what;
    EXPECT_EQ(host->PaintCount(), paints + 1) << c.what;
  }
}

TEST_F(ParametersTest, TheCurrentBoxAppliesOnlyAParsableCurrent) {
  struct Case {
    const char* typed;
    int button;
    std::vector<int> messages;
    const char* shown;
  };
  const Case cases[] = {{"5 uA", 1, {}, "5 uA"}, {"5 uX", 1, {7}, "1 uA"}, {"5 uA", 2, {}, "1 uA"}};
  for (const auto& c : cases) {
    // Each case expects the box to open with "1 uA" and compares all messages of the host, so a
    // change or message from the case before must not remain.
    Restart();
    const int paints = host->PaintCount();
    std::string opened;
    host->ScriptDialog("CURRENT", [&](HeadlessDialog& d) {
      opened = d.Control(101)->text;
      d.Type(101, c.typed);
      d.Press(c.button);
    });
    host->SendKey(VirtualKey::C);
    EXPECT_EQ(opened, "1 uA");
    EXPECT_EQ(UserMessageCodes(*host), c.messages) << c.typed;
    EXPECT_EQ(host->ChildText(902), c.shown) << c.typed;
    EXPECT_EQ(CurrentOf(window()).record.current.Get(), c.shown) << c.typed;
    EXPECT_EQ(StateOf(window()).config.methods[0].current.Get(), c.shown) << c.typed;
    EXPECT_EQ(CurrentOf(window()).currentValue, *ParseCurrent(c.shown)) << c.typed;
    EXPECT_EQ(host->PaintCount(), paints + 1) << "repainted after OK and Cancel";
  }
}

TEST_F(ParametersTest, ElectrodeItemsAndTheSlopeSwitchMoveTheirCheckMarks) {
  instrument.calls.clear();
  host->SendCommand(403);
  EXPECT_FALSE(host->IsChecked(401));
  EXPECT_TRUE(host->IsChecked(403));
  EXPECT_EQ(StateOf(window()).settings.electrodes, 4);
  host->SendCommand(402);
  EXPECT_FALSE(host->IsChecked(403));
  EXPECT_TRUE(host->IsChecked(402));
  EXPECT_EQ(StateOf(window()).settings.electrodes, 3);
  EXPECT_TRUE(instrument.calls.empty()) << "the driver is not asked";

  host->SendCommand(404);
  EXPECT_TRUE(host->IsChecked(404));
  // The setting holds the menu item's own number while on and 0 while off, so the second command
  // must bring back 0 and not merely clear the mark.
  EXPECT_EQ(StateOf(window()).settings.slopeAnalysis.Get(), 404);
  host->SendCommand(404);
  EXPECT_FALSE(host->IsChecked(404));
  EXPECT_EQ(StateOf(window()).settings.slopeAnalysis.Get(), 0);
}

}  // namespace
}  // namespace galvo::testing
