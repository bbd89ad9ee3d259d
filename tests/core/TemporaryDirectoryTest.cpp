// A temporary directory held while a workbook or a data package is put
// together: removed at the end, kept when renamed into place, and one a
// killed process left behind removed by the next one of its kind, while a
// living process's, another user's and the user's own look-alikes stay.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>

#include "core/FileDescriptor.h"
#include "core/TemporaryDirectory.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;
using test::ScratchDirectory;

TEST(TemporaryDirectory, IsPrivateRemovedAtTheEndAndKeptWhenRenamed) {
  ScratchDirectory dir;
  fs::path made;
  {
    const TTemporaryDirectory temp(dir / "work-");
    made = temp.path();
    ASSERT_FALSE(made.empty()) << temp.error();
    EXPECT_EQ(made.parent_path(), dir.path());
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
    test::WriteBytes(made / "part", {'x'});
  }
  EXPECT_FALSE(fs::exists(made));
  {
    TTemporaryDirectory temp(dir / "pkg-");
    test::WriteBytes(temp.path() / "data.csv", {'x'});
    EXPECT_EQ(temp.RenameTo(dir / "pkg"), 0);
  }
  EXPECT_EQ(test::ReadBytes(dir / "pkg" / "data.csv"), std::vector<std::uint8_t>{'x'});
  EXPECT_EQ(dir.Names(), std::set<std::string>{"pkg"});
}

TEST(TemporaryDirectory, OnlyWhatAKilledProcessLeftIsRemoved) {
  ScratchDirectory dir;
  for (const char* name : {"work-Killed", "work-held00", "work-other", "work-abcdefg", "mine-Killed"}) {
    fs::create_directory(dir / name);
    test::WriteBytes(dir / name / "part", {'p'});
  }
  // A living process's directory, locked as TTemporaryDirectory locks it.
  const FileDescriptor held(::open((dir / "work-held00").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
  test::WriteBytes(dir / "work-afile0", {'f'});  // no directory: the user's own file
  std::set<std::string> expected = {"work-held00", "work-other", "work-abcdefg", "mine-Killed", "work-afile0"};
  if (::geteuid() == 0) {
    fs::create_directory(dir / "work-theirs");
    ASSERT_EQ(::chown((dir / "work-theirs").c_str(), 65534, 65534), 0);
    expected.insert("work-theirs");
  }
  const TTemporaryDirectory temp(dir / "work-");
  ASSERT_FALSE(temp.path().empty());
  expected.insert(temp.path().filename().string());
  EXPECT_EQ(dir.Names(), expected);
}

}  // namespace
}  // namespace galvo
