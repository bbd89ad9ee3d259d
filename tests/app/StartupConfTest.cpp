// galvotrace.conf is read once, at start-up: one box lists every line that
// cannot be used, each with its file and line, whichever feature owns it;
// the features then work on that one reading.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/StartupConf.h"
#include "drivers/DriverRegistry.h"
#include "drivers/InstrumentChoice.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

class StartupConfTest : public AppTest {
 protected:
  std::filesystem::path Conf() const { return directory.path() / "galvotrace.conf"; }
  // Starts the program as its entry does: the instrument chosen from the
  // same reading the window gets.
  void StartWithConf(const std::string& text) {
    std::ofstream(Conf(), std::ios::binary) << text;
    TStartupConf conf = ReadStartupConf(Conf());
    conf.instrumentMessages = OpenInstrument(StandardDrivers(), std::nullopt, conf.load).messages;
    startupConf = conf;
    StartApp();
  }
};

TEST_F(StartupConfTest, OneBoxListsEveryBadLineWithFileAndLine) {
  StartWithConf(
      "# the lab's settings\n"
      "instrument = nosuch\n"
      "limit_above_v = 0,5\n"
      "this is no setting\n"
      "cell_n = 1\n"
      "cell_area_cm2 = -0.07\n"
      "cell_diffusion_cm2_s = 1e-5\n"
      "smu.dialect = 2410\n"
      "smu.reply_margin = 100\n"
      "limit_below_v = -0.5\n");
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const std::string f = Conf().string();
  EXPECT_EQ(host->MessageBoxes()[0].text,
            f +
                ":2: the instrument \"nosuch\" is not known to this program (known: sim, smu). The simulated "
                "instrument is used instead: what it measures is simulated.\n" +
                f + ":3: limit_above_v = 0,5: not a potential in volts; no limit is used\n" + f +
                ":4: no \"key = value\" here; the line is ignored\n" + f +
                ":6: cell_area_cm2 = -0.07: not a positive number; the value is ignored\n" + f +
                ":8: smu.dialect \"2410\" is neither 2400 nor b2900.\n" + f +
                ":9: smu.reply_margin \"100\" is no time of 0 to 60 s.");
  // The good lines are used.
  EXPECT_EQ(StateOf(window()).limits.below, Real48::FromValue(-0.5L));
  EXPECT_FALSE(StateOf(window()).limits.above);
  EXPECT_FALSE(StateOf(window()).cellConstants);
}

TEST_F(StartupConfTest, AGoodFileTellsNothingAndItsValuesAreUsed) {
  StartWithConf(
      "instrument = sim\nlimit_above_v = 0.5\ncell_n = 2\ncell_area_cm2 = 0.05\ncell_diffusion_cm2_s = 2e-5\n");
  EXPECT_TRUE(host->MessageBoxes().empty());
  EXPECT_EQ(StateOf(window()).limits.above, Real48::FromValue(0.5L));
  ASSERT_TRUE(StateOf(window()).cellConstants);
  EXPECT_EQ(*StateOf(window()).cellConstants, (TCellConstants{2, 0.05, 2e-5}));
}

// A file that cannot be read is told once, not once by each feature.
TEST_F(StartupConfTest, AnUnreadableFileIsToldOnce) {
  std::filesystem::create_directory(Conf());
  TStartupConf conf = ReadStartupConf(Conf());
  conf.instrumentMessages = OpenInstrument(StandardDrivers(), std::nullopt, conf.load).messages;
  startupConf = conf;
  StartApp();
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const std::string& text = host->MessageBoxes()[0].text;
  EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  EXPECT_NE(text.find(Conf().string()), std::string::npos) << text;
  EXPECT_NE(text.find("simulated instrument is used"), std::string::npos) << text;
}

}  // namespace
}  // namespace galvo::testing
