// The converter's outputs in directories others share: a link another user
// planted there is not written through, and a temporary a killed run left
// beside an output is gone after the next run.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>

#include "ConvertTestSupport.h"

namespace galvo::test {
namespace {

TEST(ConvertSharedDirectoryTest, AnotherUsersLinkIsRefusedInOneLineAndTheBatchGoesOn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ScratchDirectory dir;
  SaveDataFile(dir / "run.gvt", RunPoints(3));
  SaveDataFile(dir / "other.gvt", RunPoints(4));
  WriteBytes(dir / "victim", {'m', 'i', 'n', 'e'});
  const std::filesystem::path shared = dir / "shared";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::filesystem::path link = shared / "run.csv";
  std::filesystem::create_symlink(dir / "victim", link);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  const std::string refused = "galvotrace-convert: " + (dir / "run.gvt").string() + ": not converted: cannot write " +
                              link.string() +
                              ": not followed: a link of another user in a directory that everyone may write to\n";

  const ConvertRun single = RunConvert({(dir / "run.gvt").string(), link.string()});
  EXPECT_EQ(single.status, 1);
  EXPECT_EQ(single.err, refused);

  const ConvertRun batch =
      RunConvert({"-o", shared.string(), (dir / "run.gvt").string(), (dir / "other.gvt").string()});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.err, refused);
  EXPECT_EQ(ReadText(dir / "victim"), "mine");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadText(shared / "other.csv").substr(0, 1), "#") << "the rest of the batch is converted";
}

// Another user's link planted as a folder of the output (S/d naming a
// private folder of ours), or as the directory a batch or a data package
// makes: every output type is refused in the same line as a link at the
// output's own name, and nothing is written or made in the folder it names.
TEST(ConvertSharedDirectoryTest, AnotherUsersLinkAsAFolderOfTheOutputIsRefusedForEveryType) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ScratchDirectory dir;
  const std::string input = (dir / "run.gvt").string();
  SaveDataFile(input, RunPoints(3));
  const std::filesystem::path victim = dir / "private";
  std::filesystem::create_directory(victim);
  const std::filesystem::path shared = dir / "shared";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::filesystem::path planted = shared / "d";
  std::filesystem::create_symlink(victim, planted);
  ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
  const std::string kPlanted = "a link of another user in a directory that everyone may write to\n";
  const std::string inFolder = ": not followed: its folder " + planted.string() + ", " + kPlanted;
  const std::string notConverted = "galvotrace-convert: " + input + ": not converted: cannot write ";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  std::vector<Case> cases;
  std::vector<std::string> files = {"c.csv", "c.txt", "c.json"};
#ifdef GALVO_XLSX
  files.emplace_back("c.xlsx");
#endif
  for (const std::string& name : files)
    cases.push_back({{input, (planted / name).string()}, notConverted + (planted / name).string() + inFolder});
  cases.push_back({{"--to", "datapackage", input, (planted / "pkg").string()},
                   notConverted + (planted / "pkg").string() + inFolder});
  cases.push_back({{"--to", "datapackage", input, planted.string()},
                   notConverted + planted.string() + ": not followed: " + kPlanted});
  cases.push_back({{"-o", (planted / "outdir").string(), input},
                   "galvotrace-convert: " + (planted / "outdir").string() +
                       ": nothing converted: not followed: its folder " + planted.string() + ", " + kPlanted});
  cases.push_back({{"-o", planted.string(), input},
                   "galvotrace-convert: " + planted.string() + ": nothing converted: not followed: " + kPlanted});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ConvertRun run = RunConvert(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_TRUE(std::filesystem::is_empty(victim));
  std::set<std::string> inShared;
  for (const auto& entry : std::filesystem::directory_iterator(shared))
    inShared.insert(entry.path().filename().string());
  EXPECT_EQ(inShared, std::set<std::string>{"d"});
}

// A run killed between naming its whole temporary and renaming it over the
// output leaves that temporary; the next run of the same output removes it.
TEST(ConvertSharedDirectoryTest, ATemporaryAKilledRunLeftIsGoneAfterTheNextRun) {
  ScratchDirectory dir;
  SaveDataFile(dir / "run.gvt", RunPoints(3));
  const std::vector<std::string> args = {(dir / "run.gvt").string(), (dir / "out.csv").string()};
  ASSERT_EQ(RunConvert(args).status, 0);
  const std::vector<std::uint8_t> output = ReadBytes(dir / "out.csv");
  WriteBytes(dir / "out.csv.galvotrace-Killed", output);
  ASSERT_EQ(RunConvert(args).status, 0);
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"run.gvt", "out.csv"}));
  EXPECT_EQ(ReadBytes(dir / "out.csv"), output);
}

}  // namespace
}  // namespace galvo::test
