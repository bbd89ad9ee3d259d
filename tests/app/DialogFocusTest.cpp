// What a user types into a dialog the moment it opens replaces the text of
// the field that has the focus, in every dialog of the program that opens
// on an edit field with a text in it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

TEST_F(AppTest, TypingIntoAFreshlyOpenedDialogReplacesTheFocusedText) {
  StartApp();
  CurrentOf(window()).record.description[0].Set("1996.05.07");
  struct Case {
    const char* dialog;
    int command;
    const char* shown;  // the focused field's text on opening, all of it selected
    const char* typed;
    std::function<std::string(const TMainWindow&)> result;
  };
  const Case cases[] = {
      {"PERIOD_MS", 304, "10", "100",
       [](const TMainWindow& w) { return std::to_string(std::lround(CurrentOf(w).record.period.Value() * 1000)); }},
      {"TIME_AXIS", 301, "0", "7", [](const TMainWindow& w) { return CurrentOf(w).record.timeMin.Get(); }},
      {"POTENTIAL_AXIS", 302, "-1", "-2", [](const TMainWindow& w) { return CurrentOf(w).record.potentialMin.Get(); }},
      {"CURRENT", 303, "1 uA", "5 uA", [](const TMainWindow& w) { return CurrentOf(w).record.current.Get(); }},
      {"PARAMETERS", 202, "7", "5", [](const TMainWindow& w) { return CurrentOf(w).record.timeMin.Get(); }},
      {"DESCRIPTION_0", 203, "1996.05.07", "today",
       [](const TMainWindow& w) { return CurrentOf(w).record.description[0].Get(); }},
  };
  for (const Case& c : cases) {
    std::string selected;
    host->ScriptDialog(c.dialog, [&](HeadlessDialog& d) {
      selected = d.SelectedText(d.Focus());
      EXPECT_TRUE(d.TypeKeys(c.typed)) << c.dialog;
      d.Press(1);
    });
    host->SendCommand(c.command);
    ASSERT_EQ(host->DialogNames().back(), c.dialog);
    EXPECT_EQ(selected, c.shown) << c.dialog;
    EXPECT_EQ(c.result(window()), c.typed) << c.dialog;
  }
}

}  // namespace
}  // namespace galvo::testing
