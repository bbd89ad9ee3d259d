// The cell constants in galvotrace.conf and their dialog.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "chrono/CellConstants.h"
#include "platform/MessageBox.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CellConstants, WrittenAndReadBackWithTheOtherLinesKept) {
  TProgramConf conf = TProgramConf::Parse("# my cell\nlimit_above = 1.5\ncell_n = 3\n", "g.conf");
  SetCellConstants(conf, TCellConstants{2, 0.0707, 7.5e-6});
  EXPECT_EQ(conf.Text(),
            "# my cell\nlimit_above = 1.5\ncell_n = 2\ncell_area_cm2 = 0.0707\ncell_diffusion_cm2_s = 7.5e-06\n");
  const TCellConstantsRead read = ReadCellConstants(TProgramConf::Parse(conf.Text(), "g.conf"));
  ASSERT_TRUE(read.constants);
  EXPECT_EQ(*read.constants, (TCellConstants{2, 0.0707, 7.5e-6}));
  EXPECT_TRUE(read.messages.empty());
}

TEST(CellConstants, ABadValueIsToldWithFileAndLineAndIgnored) {
  struct Case {
    const char* line;
    const char* message;  // empty: the value is good
  };
  const Case cases[] = {
      {"cell_n = 0", "g.conf:1: cell_n = 0: not a whole number from 1 to 10; the value is ignored"},
      {"cell_n = 11", "g.conf:1: cell_n = 11: not a whole number from 1 to 10; the value is ignored"},
      {"cell_n = 1.5", "g.conf:1: cell_n = 1.5: not a whole number from 1 to 10; the value is ignored"},
      {"cell_n = 10", ""},
      {"cell_area_cm2 = 0", "g.conf:1: cell_area_cm2 = 0: not a positive number; the value is ignored"},
      {"cell_area_cm2 = -0.1", "g.conf:1: cell_area_cm2 = -0.1: not a positive number; the value is ignored"},
      {"cell_area_cm2 = 0,07", "g.conf:1: cell_area_cm2 = 0,07: not a positive number; the value is ignored"},
      {"cell_diffusion_cm2_s = 1e999",
       "g.conf:1: cell_diffusion_cm2_s = 1e999: not a positive number; the value is ignored"},
      {"cell_diffusion_cm2_s = abc",
       "g.conf:1: cell_diffusion_cm2_s = abc: not a positive number; the value is ignored"},
      {"cell_diffusion_cm2_s = 2.5E-6", ""},
  };
  const std::string good[] = {"cell_n = 1", "cell_area_cm2 = 0.0707", "cell_diffusion_cm2_s = 1e-5"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The case first, then the good lines of the two other keys.
    std::string text = std::string(c.line) + "\n";
    const std::string key = std::string(c.line).substr(0, std::string(c.line).find(' '));
    for (const std::string& g : good)
      if (g.substr(0, g.find(' ')) != key) text += g + "\n";
    const TCellConstantsRead read = ReadCellConstants(TProgramConf::Parse(text, "g.conf"));
    if (*c.message) {
      EXPECT_EQ(read.messages, std::vector<std::string>{c.message});
      EXPECT_FALSE(read.constants);
    } else {
      EXPECT_TRUE(read.messages.empty());
      EXPECT_TRUE(read.constants);
    }
  }
  // Without all three keys there are no constants, and nothing to tell.
  const TCellConstantsRead partial = ReadCellConstants(TProgramConf::Parse("cell_n = 1\n", "g.conf"));
  EXPECT_FALSE(partial.constants);
  EXPECT_TRUE(partial.messages.empty());
}

class CellConstantsDialogTest : public AppTest {
 protected:
  void SetUp() override {
    StartApp();
    StateOf(window()).programConf = directory.path() / "config" / "galvotrace" / "galvotrace.conf";
  }
  void Edit(const std::vector<std::string>& typed, std::vector<std::string>* shown = nullptr) {
    host->ScriptDialog("CELL_CONSTANTS", [=](HeadlessDialog& d) {
      if (shown) *shown = {d.GetText(101), d.GetText(102), d.GetText(103)};
      for (std::size_t i = 0; i < typed.size(); ++i) d.Type(101 + static_cast<int>(i), typed[i]);
      d.Press(1);
      d.Press(2);  // still open after a refusal
    });
    host->SendCommand(cmd::kCellConstants);
  }
};

TEST_F(CellConstantsDialogTest, OkWritesTheConstantsAndTheDialogShowsThemAgain) {
  Edit({"2", " 0.05 ", "7.5e-6"});
  EXPECT_EQ(FileText(StateOf(window()).programConf),
            "cell_n = 2\ncell_area_cm2 = 0.05\ncell_diffusion_cm2_s = 7.5e-06\n");
  std::vector<std::string> shown;
  Edit({}, &shown);
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "0.05", "7.5e-06"}));
  // OK without an edit writes nothing.
  std::filesystem::remove(StateOf(window()).programConf);
  std::ofstream(StateOf(window()).programConf)
      << "# mine\ncell_n=2\ncell_area_cm2 = 0.05\ncell_diffusion_cm2_s = 7.5e-6\n";
  Edit({});
  EXPECT_EQ(FileText(StateOf(window()).programConf),
            "# mine\ncell_n=2\ncell_area_cm2 = 0.05\ncell_diffusion_cm2_s = 7.5e-6\n");
  // Three empty fields clear the constants, the other lines stay.
  Edit({"", "", ""});
  EXPECT_EQ(FileText(StateOf(window()).programConf), "# mine\n");
  EXPECT_TRUE(host->MessageBoxes().empty());
}

TEST_F(CellConstantsDialogTest, AValueThatIsNoPositiveNumberIsRefusedAndNothingIsWritten) {
  struct Case {
    std::vector<std::string> typed;
    const char* refusal;
  };
  const Case cases[] = {
      {{"0", "0.07", "1e-5"}, "The number of electrons n must be a whole number from 1 to 10."},
      {{"1.5", "0.07", "1e-5"}, "The number of electrons n must be a whole number from 1 to 10."},
      {{"1", "-0.07", "1e-5"}, "The electrode area A must be a positive number (cm2)."},
      {{"1", "", "1e-5"}, "The electrode area A must be a positive number (cm2)."},
      {{"1", "0.07", "0"}, "The diffusion coefficient D must be a positive number (cm2/s)."},
      {{"1", "0.07", "1 cm2/s"}, "The diffusion coefficient D must be a positive number (cm2/s)."},
      {{"1", "0,0707", "1e-5"}, "Area A: use a decimal point (0.0707, not 0,0707)."},
      {{"1", "0.07", "7,5e-6"}, "Diffusion D: use a decimal point (7.5e-6, not 7,5e-6)."},
      {{"1", "0,07,1", "1e-5"}, "The electrode area A must be a positive number (cm2)."},
  };
  for (const Case& c : cases) {
    const std::size_t before = host->MessageBoxes().size();
    Edit(c.typed);
    ASSERT_EQ(host->MessageBoxes().size(), before + 1);
    EXPECT_EQ(host->MessageBoxes().back().text, c.refusal);
    EXPECT_EQ(host->MessageBoxes().back().caption, "Cell constants");
    EXPECT_FALSE(std::filesystem::exists(StateOf(window()).programConf));
  }
}

}  // namespace
}  // namespace galvo::testing
