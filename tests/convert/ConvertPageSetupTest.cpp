// The page setup a printed page takes: that of the configuration file given
// with --config, else of galvtrac.ini in the current directory, as the
// program started there prints; the defaults where there is none.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "config/ConfigRecord.h"
#include "support/AppFixture.h"

namespace galvo::test {
namespace {

// Records the layout of every page it is asked for.
class RecordingPrinter final : public convert::PagePrinter {
 public:
  std::optional<std::string> PrintPdf(const TPageContent&, const TPrintLayout& layout, std::string&) override {
    layouts.push_back(layout);
    return std::string("%PDF-1.4\n");
  }
  std::vector<TPrintLayout> layouts;
};

void WriteConfigWithFrameWidth(const std::filesystem::path& file, Extended widthCm) {
  TConfigRecord image = TConfigRecord::Default();
  image.settings.printLayout.frameWidth = *Real48::FromValue(widthCm);
  std::array<std::uint8_t, TConfigRecord::kSize> bytes{};
  image.WriteTo(bytes);
  WriteBytes(file, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

struct TPageSetupCase {
  const char* name;
  bool iniHere;        // galvtrac.ini (12 cm) in the current directory
  const char* config;  // --config: "" none, "other" (9 cm), "missing"
  int status;
  std::optional<Extended> width;  // of the page printed
};

class ConvertPageSetupTest : public ::testing::TestWithParam<TPageSetupCase> {};

TEST_P(ConvertPageSetupTest, ThePageTakesTheSetupOfTheConfiguration) {
  const TPageSetupCase& c = GetParam();
  testing::ScratchCurrentDirectory here;
  SaveDataFile(here.path() / "run.gvt", RunPoints(20));
  if (c.iniHere) WriteConfigWithFrameWidth(here.path() / "galvtrac.ini", 12);
  WriteConfigWithFrameWidth(here.path() / "other.ini", 9);

  std::vector<std::string> args = {"run.gvt", "run.pdf"};
  if (std::string(c.config) == "other") args.insert(args.begin(), {"--config", "other.ini"});
  if (std::string(c.config) == "missing") args.insert(args.begin(), {"--config", "absent.ini"});
  RecordingPrinter printer;
  std::ostringstream out, err;
  EXPECT_EQ(convert::RunConverter(args, out, err, &printer), c.status) << err.str();
  if (!c.width) {
    EXPECT_TRUE(printer.layouts.empty());
    EXPECT_NE(err.str().find("absent.ini"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(here.path() / "run.pdf"));
    return;
  }
  ASSERT_EQ(printer.layouts.size(), 1u);
  TPrintLayout expected = TSettingsRecord::Default().printLayout;
  expected.frameWidth = *Real48::FromValue(*c.width);
  EXPECT_EQ(printer.layouts[0], expected);
}

INSTANTIATE_TEST_SUITE_P(Configurations, ConvertPageSetupTest,
                         ::testing::Values(TPageSetupCase{"defaults_without_a_file", false, "", 0, 16},
                                           TPageSetupCase{"galvtrac_ini_of_the_current_directory", true, "", 0, 12},
                                           TPageSetupCase{"the_file_named_wins", true, "other", 0, 9},
                                           TPageSetupCase{"a_missing_file_named_converts_nothing", true, "missing", 1,
                                                          std::nullopt}),
                         [](const ::testing::TestParamInfo<TPageSetupCase>& p) { return std::string(p.param.name); });

// A --config name that is no file is told as what it is, without waiting on
// a pipe for a writer; only a missing one is "no such configuration file".
TEST(ConvertConfigName, WhatIsNoConfigurationFileIsToldAsWhatItIs) {
  testing::ScratchCurrentDirectory here;
  SaveDataFile(here.path() / "run.gvt", RunPoints(5));
  ASSERT_EQ(::mkfifo("pipe.ini", 0600), 0);
  std::filesystem::create_directory("folder.ini");
  struct Case {
    const char* name;
    const char* told;
  };
  for (const Case& c : {Case{"pipe.ini", "a named pipe (FIFO), not a configuration file"},
                        Case{"folder.ini", "a directory, not a configuration file"},
                        Case{"/dev/null", "a character device, not a configuration file"},
                        Case{"absent.ini", "no such configuration file"}}) {
    RecordingPrinter printer;
    std::ostringstream out, err;
    const std::vector<std::string> args = {"--config", c.name, "run.gvt", "run.pdf"};
    EXPECT_EQ(convert::RunConverter(args, out, err, &printer), 1);
    EXPECT_EQ(err.str(), std::string("galvotrace-convert: ") + c.name + ": nothing converted: " + c.told + "\n");
    EXPECT_TRUE(printer.layouts.empty());
  }
  EXPECT_FALSE(std::filesystem::exists("run.pdf"));
}

}  // namespace
}  // namespace galvo::test
