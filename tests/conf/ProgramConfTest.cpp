// galvotrace.conf: each feature's keys are read back as written, and setting
// one key leaves every other line as the user wrote it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "conf/ProgramConf.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;

TEST(TProgramConf, FindsKeysWithoutCaseAndTheLastRepeatCounts) {
  const TProgramConf conf = TProgramConf::Parse(
      "# lab PC\n"
      "Instrument = sim   # the simulated one\n"
      "  cell_n=2\n"
      "instrument = card\r\n",
      "my.conf");
  ASSERT_TRUE(conf.Find("INSTRUMENT"));
  EXPECT_EQ(conf.Find("instrument")->value, "card");
  EXPECT_EQ(conf.Find("instrument")->line, 4u);
  EXPECT_EQ(conf.Find("cell_n")->value, "2");
  EXPECT_EQ(conf.Where(*conf.Find("cell_n")), "my.conf:3: ");
  EXPECT_FALSE(conf.Find("cell"));
  EXPECT_TRUE(conf.Messages().empty());
}

TEST(TProgramConf, SetRewritesOnlyItsKeyAndKeepsCommentsAndOtherKeys) {
  TProgramConf conf = TProgramConf::Parse("# mine\nlimit_above = 1.5\nx = 1\nLIMIT_ABOVE = 2\n\n");
  conf.Set("limit_above", "0.5");
  conf.Set("limit_below", "-0.5");
  EXPECT_EQ(conf.Text(), "# mine\nlimit_above = 0.5\nx = 1\n\nlimit_below = -0.5\n");
  conf.Remove("x");
  EXPECT_EQ(conf.Text(), "# mine\nlimit_above = 0.5\n\nlimit_below = -0.5\n");
  // What was written reads back as it was set.
  const TProgramConf again = TProgramConf::Parse(conf.Text());
  EXPECT_EQ(again.Find("limit_above")->value, "0.5");
  EXPECT_EQ(again.Find("limit_below")->value, "-0.5");
}

TEST(TProgramConf, AValueCannotForgeAnotherLine) {
  TProgramConf conf;
  conf.Set("a", "1\nb = 2 # no");
  const TProgramConf again = TProgramConf::Parse(conf.Text());
  EXPECT_EQ(again.Find("a")->value, "1b = 2  no");
  EXPECT_FALSE(again.Find("b"));
  // What is kept is what is read back, also where a left-out '#' leaves blanks at an end.
  conf.Set("c", "# lab PC #");
  EXPECT_EQ(conf.Find("c")->value, "lab PC");
  EXPECT_EQ(TProgramConf::Parse(conf.Text()).Find("c")->value, "lab PC");
}

TEST(TProgramConf, LinesWithoutKeyAreToldWithFileAndLine) {
  const TProgramConf conf = TProgramConf::Parse("ok = 1\njust words\n= 3\n", "g.conf");
  ASSERT_EQ(conf.Messages().size(), 2u);
  EXPECT_EQ(conf.Messages()[0], "g.conf:2: no \"key = value\" here; the line is ignored");
  EXPECT_EQ(conf.Messages()[1], "g.conf:3: no \"key = value\" here; the line is ignored");
  // A bad line survives a rewrite of another key.
  TProgramConf copy = conf;
  copy.Set("ok", "2");
  EXPECT_EQ(copy.Text(), "ok = 2\njust words\n= 3\n");
}

class ProgramConfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("galvo-conf-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ProgramConfFile, WritesIntoANewDirectoryAndReadsBack) {
  const fs::path file = dir_ / "galvotrace" / "galvotrace.conf";
  EXPECT_FALSE(ReadProgramConf(file).found);
  EXPECT_TRUE(ReadProgramConf(file).messages.empty());
  TProgramConf conf;
  conf.Set("cell_area", "0.0707");
  ASSERT_TRUE(WriteProgramConf(file, conf).ok());
  const TProgramConfLoad load = ReadProgramConf(file);
  EXPECT_TRUE(load.found);
  EXPECT_EQ(load.conf.Find("cell_area")->value, "0.0707");
  EXPECT_EQ(load.conf.Source(), file.string());
}

TEST_F(ProgramConfFile, ADirectoryOrAHugeFileIsToldNotRead) {
  const fs::path asDir = dir_ / "dir.conf";
  fs::create_directories(asDir);
  const TProgramConfLoad dir = ReadProgramConf(asDir);
  EXPECT_FALSE(dir.found);
  ASSERT_EQ(dir.messages.size(), 1u);
  EXPECT_NE(dir.messages[0].find("dir.conf"), std::string::npos);

  const fs::path big = dir_ / "big.conf";
  {
    std::ofstream out(big, std::ios::binary);
    out << "first = 1\n" << std::string(70 * 1024, 'x') << "\nlast = 2\n";
  }
  const TProgramConfLoad load = ReadProgramConf(big);
  EXPECT_TRUE(load.found);
  EXPECT_EQ(load.conf.Find("first")->value, "1");
  EXPECT_FALSE(load.conf.Find("last"));
  EXPECT_FALSE(load.messages.empty());
}

// The configuration home in a shared directory (sticky, everyone may write)
// where another user planted the galvotrace folder, or a folder above it, as
// a link to a private folder of ours: nothing is made or written there.
TEST_F(ProgramConfFile, AFolderAnotherUserPlantedAsALinkIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const fs::path victim = dir_ / "private";
  fs::create_directory(victim);
  for (const char* name : {"galvotrace", "config"}) {
    fs::create_symlink(victim, shared / name);
    ASSERT_EQ(::lchown((shared / name).c_str(), 65534, 65534), 0);
  }
  const std::string planted = "a link of another user in a directory that everyone may write to";
  struct Case {
    fs::path file;
    std::string text;
  };
  const fs::path deeper = shared / "config" / "galvotrace" / "galvotrace.conf";
  for (const Case& c : {Case{shared / "galvotrace" / "galvotrace.conf",
                             (shared / "galvotrace").string() + ": not followed: " + planted},
                        Case{deeper, (shared / "config" / "galvotrace").string() + ": not followed: its folder " +
                                         (shared / "config").string() + ", " + planted}}) {
    SCOPED_TRACE(c.file.string());
    TProgramConf conf;
    conf.Set("cell_n", "2");
    const TIoStatus s = WriteProgramConf(c.file, conf);
    EXPECT_EQ(s.code, EACCES);
    EXPECT_EQ(s.text, c.text);
  }
  EXPECT_TRUE(fs::is_empty(victim));
}

}  // namespace
}  // namespace galvo
