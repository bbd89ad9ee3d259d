// The axis range dialogs on the headless main window (commands 301, 302).

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "support/AppFixture.h"
#include "units/ValueParsing.h"

namespace galvo::testing {
namespace {

// Each row is one opening of a dialog: every attempt is typed and confirmed in turn, then min and
// max must match the record. With cancel false the last attempt has to be a valid pair, because
// nothing else in the script closes the dialog.
struct AxisCase {
  const char* name;
  int command;
  std::vector<std::pair<std::string, std::string>> attempts;  // typed min, max; then OK
  bool cancel;                                                // Cancel after the attempts (when still open)
  const char* min;                                            // the record's texts afterwards
  const char* max;
  // Compared as a whole, so an empty list asserts that no box appeared at all.
  std::vector<std::string> boxes;  // every box shown, in order: "caption|text"
};

const std::string kTimeRefused = "Time axis|Invalid value of time";
const std::string kPotentialRefused = "Potential axis|Invalid value of potential";
// At the default period of 0.01 s, 200 s gives 20000 periods and 170 s gives 17000, both above
// 16000. The span from 150 s to 170 s alone would give only 2000, which is how the table tells the
// two rules apart.
const std::string kTooMany = "Galvotrace|To many points (max 16000)";

// The default record: time 0 / 100 s, potential -1 / 1 V, period 0.01 s.
const AxisCase kCases[] = {
    {"equal bounds refused, then Cancel", 301, {{"10 s", "10 s"}}, true, "0", "100 s", {kTimeRefused}},
    {"no unit on the maximum", 301, {{"0", "100"}}, true, "0", "100 s", {kTimeRefused}},
    {"reversed order accepted", 301, {{"20 s", "10 s"}}, false, "20 s", "10 s", {}},
    {"milliseconds", 301, {{"0", "500 ms"}}, false, "0", "500 ms", {}},
    {"refused, corrected, accepted", 301, {{"x", "1 s"}, {"0", "1 s"}}, false, "0", "1 s", {kTimeRefused}},
    {"too many periods warned after OK", 301, {{"0", "200 s"}}, false, "0", "200 s", {kTooMany}},
    {"the maximum counts, not the span", 301, {{"150 s", "170 s"}}, false, "150 s", "170 s", {kTooMany}},
    {"Cancel", 301, {}, true, "0", "100 s", {}},
    {"potential refused, then Cancel", 302, {{"-1", "abc"}}, true, "-1", "1 V", {kPotentialRefused}},
    {"potential accepted", 302, {{"0.5", "1500 mV"}}, false, "0.5", "1500 mV", {}},
};

class AxisDialogsTest : public AppTest, public ::testing::WithParamInterface<AxisCase> {
 protected:
  // Every case gets a newly started application, since the texts expected on opening are those of
  // the default record.
  void SetUp() override { StartApp(); }
};

TEST_P(AxisDialogsTest, OnlyAValidPairReplacesTheRangeAndItsScale) {
  const AxisCase& c = GetParam();
  const bool time = c.command == 301;
  bool stayedOpen = true;
  // The script has to be in place before the key is sent, because the dialog runs to its end
  // inside SendKey. Results come back through the captured stayedOpen.
  host->ScriptDialog(time ? "TIME_AXIS" : "POTENTIAL_AXIS", [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(101), time ? "0" : "-1");
    EXPECT_EQ(d.GetText(102), time ? "100 s" : "1 V");
    for (std::size_t i = 0; i < c.attempts.size(); ++i) {
      d.Type(101, c.attempts[i].first);
      d.Type(102, c.attempts[i].second);
      d.Press(1);
      // Every attempt but the last is refused and keeps the dialog with its entries.
      if (i + 1 < c.attempts.size() || c.cancel) {
        // Accumulated with && so that a later good attempt cannot hide an earlier failure. In
        // "refused, corrected, accepted" only attempt 0 is checked here; attempt 1 is the one that
        // closes the dialog.
        stayedOpen = stayedOpen && !d.Ended() && d.GetText(102) == c.attempts[i].second;
      }
    }
    if (c.cancel) d.Press(2);
  });
  // A copy, not a reference: after Cancel it is compared with the live scale, which a reference
  // would merely alias.
  const TAxisScale before = time ? CurrentOf(window()).timeScale : CurrentOf(window()).potentialScale;
  const int paints = host->PaintCount();
  host->SendKey(time ? VirtualKey::X : VirtualKey::Y);

  EXPECT_TRUE(stayedOpen);
  const TMeasurementRecord& r = CurrentOf(window()).record;
  EXPECT_EQ((time ? r.timeMin : r.potentialMin).Get(), c.min);
  EXPECT_EQ((time ? r.timeMax : r.potentialMax).Get(), c.max);
  const TAxisScale& scale = time ? CurrentOf(window()).timeScale : CurrentOf(window()).potentialScale;
  // A cancelled dialog must leave the old scale. Otherwise the scale has to be what the record's
  // final texts parse to, so a row with cancel false needs a min and max that parse, as the result
  // is dereferenced directly.
  const TAxisScale expected =
      c.cancel ? before : *(time ? ParseTimeRange(c.min, c.max) : ParsePotentialRange(c.min, c.max));
  EXPECT_EQ(scale.minimum, expected.minimum);
  EXPECT_EQ(scale.maximum, expected.maximum);
  EXPECT_EQ(scale.decimals, expected.decimals);
  EXPECT_EQ(scale.unitName, expected.unitName);

  std::vector<std::string> boxes;
  for (const auto& b : host->MessageBoxes()) {
    boxes.push_back(b.caption + "|" + b.text);
    EXPECT_EQ(b.style, 48);
  }
  EXPECT_EQ(boxes, c.boxes);
  // The current method in the configuration must equal the record after every outcome, Cancel
  // included.
  EXPECT_EQ(StateOf(window()).config.methods[StateOf(window()).config.currentMethodIndex], r);
  // One repaint for each use of the dialog, however many attempts were refused and even when it
  // was cancelled.
  EXPECT_EQ(host->PaintCount(), paints + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisDialogsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AxisCase>& p) {
                           // Test names may hold only letters, digits and underscores, so "no unit
                           // on the maximum" becomes no_unit_on_the_maximum. Two rows differing
                           // only in punctuation would collide.
                           std::string name;
                           for (const char* c = p.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The warning follows every use of the time dialog while the range gives
// too many periods, Cancel included; the potential dialog never gives it.
TEST_F(AppTest, TooManyPeriodsWarnsAfterEveryTimeDialog) {
  StartApp();
  host->ScriptDialog("TIME_AXIS", [](HeadlessDialog& d) {
    // Only the maximum is typed; the minimum keeps its "0".
    d.Type(102, "200 s");
    d.Press(1);
  });
  host->SendCommand(301);
  // Cancel changes nothing, so the 200 s accepted by the first dialog is still in force and brings
  // the second warning.
  host->ScriptDialog("TIME_AXIS", [](HeadlessDialog& d) { d.Press(2); });
  host->SendCommand(301);
  host->ScriptDialog("POTENTIAL_AXIS", [](HeadlessDialog& d) { d.Press(1); });
  host->SendCommand(302);
  ASSERT_EQ(host->MessageBoxes().size(), 2u);
  for (const auto& b : host->MessageBoxes()) EXPECT_EQ(b.text, "To many points (max 16000)");
}

}  // namespace
}  // namespace galvo::testing
