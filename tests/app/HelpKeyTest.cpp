// F1 in the dialogs this program added opens the help at their chapter; the
// dialogs of old keep their F1 as it was (nothing).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

std::string HelpDocument() {
  std::ifstream in(std::filesystem::path(GALVO_SOURCE_HELP_DIR) / "galvtrac.html", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(AppTest, F1OpensTheChapterOfTheNewDialogsAndNothingInTheOldOnes) {
  StartApp();
  struct Case {
    int command;
    const char* dialog;
    const char* topic;  // empty: F1 does nothing
  };
  const Case cases[] = {
      {cmd::kPotentialLimits, "POTENTIAL_LIMITS", "galvtrac.html#limits"},
      {cmd::kCellConstants, "CELL_CONSTANTS", "galvtrac.html#cell-constants"},
      {cmd::kPeriod, "PERIOD_MS", ""},
  };
  const std::string document = HelpDocument();
  ASSERT_FALSE(document.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    bool answered = false;
    std::vector<std::string> asked;
    bool stillOpen = false;
    host->ScriptDialog(c.dialog, [&](HeadlessDialog& d) {
      answered = d.PressF1();
      asked = d.HelpRequests();
      stillOpen = !d.Ended();
      d.PressEscape();
    });
    host->SendCommand(c.command);
    EXPECT_TRUE(stillOpen);
    if (*c.topic == '\0') {
      EXPECT_FALSE(answered);
      EXPECT_TRUE(asked.empty());
      continue;
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(asked, std::vector<std::string>{c.topic});
    // The chapter is there to be opened.
    const std::string anchor = std::string(c.topic).substr(std::string(c.topic).find('#') + 1);
    EXPECT_NE(document.find("id=\"" + anchor + "\""), std::string::npos) << anchor;
  }
}

}  // namespace
}  // namespace galvo::testing
