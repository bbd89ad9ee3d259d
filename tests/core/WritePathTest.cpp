// Where a write lands when links lie on the way: the protected-link rule as
// a table, and links another user planted as a directory of the name, as
// the end of a chain of the user's own links, and above a directory a write
// would make.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/FileIo.h"
#include "core/WritePath.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;
using test::ScratchDirectory;

constexpr uid_t kUs = 1000;
constexpr uid_t kOwner = 0;
constexpr uid_t kOther = 65534;
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w'};
const std::string kPlanted = "a link of another user in a directory that everyone may write to";

TEST(WritePath, TheProtectedLinkRuleFollowsOnlyOwnOrOwnersLinksInSharedDirectories) {
  struct Case {
    const char* name;
    uid_t linkOwner;
    mode_t directoryMode;
    bool followed;
  };
  const Case cases[] = {
      {"another user's link in a sticky directory everyone may write to", kOther, 01777, false},
      {"the same with the directory's type bits", kOther, S_IFDIR | 01777, false},
      {"sticky, everyone may write, no one may read", kOther, 01733, false},
      {"our own link there", kUs, 01777, true},
      {"the directory owner's link there", kOwner, 01777, true},
      {"no sticky bit", kOther, 0777, true},
      {"sticky but only the group may write", kOther, 01775, true},
      {"a private directory", kOther, 0700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MayFollowLink(c.linkOwner, kOwner, c.directoryMode, kUs), c.followed);
  }
}

class PlantedLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_directory(victim);
    fs::create_symlink(victim, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kOther, kOther), 0);
  }

  ScratchDirectory dir;
  const fs::path shared = dir / "shared";
  const fs::path victim = dir / "private";  // a folder of ours the planted link names
  const fs::path planted = shared / "d";
};

// The planted link as a folder of the name: nothing is written through it,
// whether the name reaches it directly or through the user's own links,
// and no directory is made through it.
TEST_F(PlantedLinkTest, ALinkPlantedAsAFolderOfTheNameIsRefusedAndNamed) {
  fs::create_symlink(shared, dir / "alias");  // the user's own link to the shared directory
  struct Case {
    fs::path file;
    std::string text;
  };
  const fs::path direct = planted / "c.csv";
  const fs::path throughOwn = dir / "alias" / "d" / "c.csv";
  for (const Case& c :
       {Case{direct, direct.string() + ": not followed: its folder " + planted.string() + ", " + kPlanted},
        Case{throughOwn, throughOwn.string() + ": not followed: its folder " + planted.string() + ", " + kPlanted}}) {
    SCOPED_TRACE(c.file.string());
    const TIoStatus s = WriteFileSafely(c.file, kNew);
    EXPECT_EQ(s.code, EACCES);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(ResolveWriteTarget(c.file).refusal.text, c.text);
  }
  const TWriteTarget made = MakeWriteDirectory(planted / "sub" / "deeper");
  EXPECT_EQ(made.refusal.code, EACCES);
  EXPECT_EQ(made.refusal.text,
            (planted / "sub" / "deeper").string() + ": not followed: its folder " + planted.string() + ", " + kPlanted);
  // The planted link as the directory itself.
  EXPECT_EQ(MakeWriteDirectory(planted).refusal.text, planted.string() + ": not followed: " + kPlanted);
  EXPECT_TRUE(fs::is_empty(victim));
  EXPECT_TRUE(fs::is_symlink(planted));
}

// The user's own links on the way are followed as the kernel follows them,
// relative ones from their directory, and the name they reach is where the
// write goes; a directory made through them is made where they lead.
TEST_F(PlantedLinkTest, OwnLinksOnTheWayAreFollowed) {
  fs::create_directory(dir / "real");
  fs::create_symlink("real", dir / "here");           // relative, in a private directory
  fs::create_symlink(dir / "real", shared / "mine");  // ours, in the shared directory
  EXPECT_EQ(ResolveWriteTarget(dir / "here" / "x.csv").file, dir / "real" / "x.csv");
  EXPECT_EQ(ResolveWriteTarget(shared / "mine" / "x.csv").file, dir / "real" / "x.csv");
  EXPECT_EQ(ResolveWriteTarget(dir / "here" / ".." / "shared" / "mine" / "y.csv").file, dir / "real" / "y.csv");
  EXPECT_TRUE(WriteFileSafely(shared / "mine" / "x.csv", kNew).ok());
  EXPECT_EQ(test::ReadBytes(dir / "real" / "x.csv"), kNew);
  const TWriteTarget made = MakeWriteDirectory(dir / "here" / "a" / "b");
  EXPECT_TRUE(made.refusal.ok()) << made.refusal.text;
  EXPECT_EQ(made.file, dir / "real" / "a" / "b");
  EXPECT_TRUE(fs::is_directory(dir / "real" / "a" / "b"));
  // A name that does not exist yet has nothing to ask below its first missing part.
  EXPECT_EQ(ResolveWriteTarget(dir / "none" / "x.csv").file, dir / "none" / "x.csv");
}

TEST(WritePath, LinksWithoutEndAndDirectoriesThatCannotBeMadeAreTold) {
  ScratchDirectory dir;
  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  const TIoStatus loop = ResolveWriteTarget(dir / "a" / "x.csv").refusal;
  EXPECT_EQ(loop.code, ELOOP);
  EXPECT_EQ(loop.text, (dir / "a" / "x.csv").string() + ": Too many levels of symbolic links");
  test::WriteBytes(dir / "file", kNew);
  const TWriteTarget made = MakeWriteDirectory(dir / "file" / "sub");
  EXPECT_EQ(made.refusal.code, ENOTDIR);
  EXPECT_EQ(made.refusal.text, (dir / "file" / "sub").string() + ": Not a directory");
  EXPECT_EQ(MakeWriteDirectory(dir / "file").refusal.text, (dir / "file").string() + ": Not a directory");
}

}  // namespace
}  // namespace galvo
