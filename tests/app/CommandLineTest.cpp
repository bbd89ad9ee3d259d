// The program's own command line, read before any display is touched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace galvo {
namespace {

TProgramCommandLine Parse(std::vector<std::string> args) { return ParseProgramCommandLine(args); }

// Each row is parsed afresh and compared field by field. An option that takes a value uses up the
// word after it: in "--instrument", "sim", "a b.gvt" the word "sim" becomes the instrument, and
// only "a b.gvt" is left to be the file.
TEST(ProgramCommandLine, ReadsFileInstrumentAndToolkitOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string file;  // empty: none
    std::string instrument;
    bool dataHome;
    // Passed on with dashes and values intact. "-platform" and "-style" carry the next word along
    // while "-reverse" stands alone, so in the row with all three "f.gvt" is the data file and the
    // other five words land here.
    std::vector<std::string> host;
  };
  const Case cases[] = {
      {{}, "", "", false, {}},
      {{"run.gvt"}, "run.gvt", "", false, {}},
      {{"--instrument", "sim", "a b.gvt"}, "a b.gvt", "sim", false, {}},
      {{"--instrument=lab-2"}, "", "lab-2", false, {}},
      {{"--data-home", "/x/run.gvt"}, "/x/run.gvt", "", true, {}},
      // The toolkit's options keep their values and their order.
      {{"-platform", "offscreen", "-reverse", "f.gvt", "-style", "Fusion"},
       "f.gvt",
       "",
       false,
       {"-platform", "offscreen", "-reverse", "-style", "Fusion"}},
      // After "--" a name that starts with '-' is the file.
      {{"--", "-odd.gvt"}, "-odd.gvt", "", false, {}},
      // A lone '-' is a name, not an option.
      {{"-"}, "-", "", false, {}},
  };
  for (const Case& c : cases) {
    const std::string label = ::testing::PrintToString(c.args);
    const TProgramCommandLine line = Parse(c.args);
    // The options mean something only for a line that runs, so a wrong action ends the test here
    // and prints the parser's own problem text.
    ASSERT_EQ(line.action, ProgramAction::Run) << label << ": " << line.problem;
    // With value_or a missing file and an empty path look the same; the has_value check that
    // follows tells them apart.
    EXPECT_EQ(line.options.dataFile.value_or("").string(), c.file) << label;
    EXPECT_EQ(line.options.dataFile.has_value(), !c.file.empty()) << label;
    EXPECT_EQ(line.options.instrument, c.instrument) << label;
    EXPECT_EQ(line.options.dataHome, c.dataHome) << label;
    EXPECT_EQ(line.options.hostArguments, c.host) << label;
  }
}

// The problem text is compared whole, so a change of wording in the parser must be repeated here.
// A wrong option wins over a later "--help", as the "-x" row shows, and "--instrument=" with
// nothing behind the sign counts as a missing value.
TEST(ProgramCommandLine, HelpVersionAndWrongLines) {
  struct Case {
    std::vector<std::string> args;
    ProgramAction action;
    std::string problem;
  };
  const Case cases[] = {
      {{"--help"}, ProgramAction::Help, ""},
      {{"-h"}, ProgramAction::Help, ""},
      {{"run.gvt", "--version"}, ProgramAction::Version, ""},
      {{"--frobnicate"}, ProgramAction::UsageError, "unknown option '--frobnicate'"},
      {{"-x", "--help"}, ProgramAction::UsageError, "unknown option '-x'"},
      {{"--instrument"}, ProgramAction::UsageError, "option '--instrument' needs the name of an instrument"},
      {{"--instrument="}, ProgramAction::UsageError, "option '--instrument' needs the name of an instrument"},
      {{"-platform"}, ProgramAction::UsageError, "option '-platform' needs a value"},
      {{"a.gvt", "b.gvt"}, ProgramAction::UsageError, "only one data file can be opened, not also 'b.gvt'"},
      {{""}, ProgramAction::UsageError, "an empty file name names no data file"},
  };
  for (const Case& c : cases) {
    const TProgramCommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, c.action) << ::testing::PrintToString(c.args);
    EXPECT_EQ(line.problem, c.problem) << ::testing::PrintToString(c.args);
  }
}

TEST(ProgramCommandLine, HelpNamesEveryOptionTheParserTakes) {
  const std::string help(ProgramUsageText());
  for (const char* option : {"--data-home", "--instrument NAME", "--help", "--version", "FILE"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // The searched text runs across a line break and the indent of the next line, so wrapping the
  // help differently fails here even with the same words.
  EXPECT_NE(help.find(
                "choose the instrument driver by name; the default is\n                     the simulated instrument"),
            std::string::npos);
  EXPECT_TRUE(ProgramVersionText().starts_with("galvotrace (Galvotrace) "));
  EXPECT_NE(ProgramVersionText(), "galvotrace (Galvotrace) unknown");
}

// With no platform named, either display variable is enough. A named one needs its own: "wayland"
// with only ":0" set is missing a display, and so is "xcb" with only "wayland-0". "offscreen" and
// "minimal" need neither.
TEST(ProgramCommandLine, TellsAMissingDisplayBeforeTheToolkitAborts) {
  struct Case {
    std::string platform, display, wayland;
    bool missing;
  };
  const Case cases[] = {
      {"", "", "", true},
      {"", ":0", "", false},
      {"", "", "wayland-0", false},
      {"xcb", "", "wayland-0", true},
      {"xcb", ":94", "", false},
      {"wayland", ":0", "", true},
      {"wayland", "", "wayland-0", false},
      {"offscreen", "", "", false},
      {"minimal", "", "", false},
  };
  for (const Case& c : cases) {
    const auto problem = MissingDisplay(c.platform, c.display, c.wayland);
    EXPECT_EQ(problem.has_value(), c.missing) << c.platform << "|" << c.display << "|" << c.wayland;
    if (problem) {
      // The problem has to fit on one line.
      EXPECT_EQ(problem->find('\n'), std::string::npos);
    }
  }
  // The platform is the word after "-platform", wherever the pair stands among the toolkit's
  // options; without the pair there is no value, not an empty one.
  EXPECT_EQ(HostPlatformOption(std::vector<std::string>{"-style", "x", "-platform", "offscreen"}), "offscreen");
  EXPECT_EQ(HostPlatformOption(std::vector<std::string>{"-reverse"}), std::nullopt);
}

// A data directory that is empty or relative is passed over for .local/share under the home
// directory. The home directory must be absolute as well: with "relative" there is no directory at
// all.
TEST(ProgramCommandLine, DataHomeFollowsTheXdgRules) {
  struct Case {
    std::string xdg, home, expected;  // expected empty: none
  };
  const Case cases[] = {
      {"/data", "/home/u", "/data/galvotrace"},
      {"", "/home/u", "/home/u/.local/share/galvotrace"},
      {"relative/dir", "/home/u", "/home/u/.local/share/galvotrace"},
      {"", "", ""},
      {"", "relative", ""},
  };
  for (const Case& c : cases) {
    const auto dir = DataHomeDirectory(c.xdg, c.home);
    EXPECT_EQ(dir.value_or("").string(), c.expected) << c.xdg << "|" << c.home;
  }
}

}  // namespace
}  // namespace galvo
