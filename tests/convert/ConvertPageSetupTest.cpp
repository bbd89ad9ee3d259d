// The page setup a printed page takes: that of the configuration file given
// with --config, else of galvtrac.ini in the current directory, as the
// program started there prints; the defaults where there is none.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <array>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "config/ConfigRecord.h"
#include "core/FileDescriptor.h"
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
// Every output type checks it, the ones that print nothing too (a script
// that names a wrong file hears of it), and converts nothing then.
TEST(ConvertConfigName, WhatIsNoConfigurationFileIsToldAsWhatItIsForEveryType) {
  testing::ScratchCurrentDirectory here;
  SaveDataFile(here.path() / "run.gvt", RunPoints(5));
  ASSERT_EQ(::mkfifo("pipe.ini", 0600), 0);
  std::filesystem::create_directory("folder.ini");
  const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", "socket.ini");
  ASSERT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* name;
    const char* told;
  };
  const Case cases[] = {{"pipe.ini", "a named pipe (FIFO), not a configuration file"},
                        {"folder.ini", "a directory, not a configuration file"},
                        {"socket.ini", "a socket, not a configuration file"},
                        {"/dev/null", "a character device, not a configuration file"},
                        {"absent.ini", "no such configuration file"}};
  std::vector<std::string> types = {"pdf", "csv", "txt", "json", "datapackage"};
#ifdef GALVO_XLSX
  types.emplace_back("xlsx");
#endif
  for (const std::string& type : types) {
    for (const bool batch : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(type + (batch ? " batch " : " ") + c.name);
        RecordingPrinter printer;
        std::ostringstream out, err;
        const std::vector<std::string> args =
            batch ? std::vector<std::string>{"--to", type, "--config", c.name, "-o", "out", "run.gvt"}
                  : std::vector<std::string>{"--to", type, "--config", c.name, "run.gvt", "run.out"};
        EXPECT_EQ(convert::RunConverter(args, out, err, &printer), 1);
        EXPECT_EQ(err.str(), std::string("galvotrace-convert: ") + c.name + ": nothing converted: " + c.told + "\n");
        EXPECT_TRUE(printer.layouts.empty());
        EXPECT_FALSE(std::filesystem::exists("run.out"));
        EXPECT_FALSE(std::filesystem::exists("out"));
      }
    }
  }
  // A configuration file that can be read changes nothing of a type that prints nothing.
  WriteConfigWithFrameWidth("galvtrac.ini", 9);
  const ConvertRun with = RunConvert({"--config", "galvtrac.ini", "run.gvt", "with.csv"});
  const ConvertRun without = RunConvert({"run.gvt", "without.csv"});
  EXPECT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.err, "");
  EXPECT_EQ(ReadText(here.path() / "with.csv"), ReadText(here.path() / "without.csv"));
}

}  // namespace
}  // namespace galvo::test
