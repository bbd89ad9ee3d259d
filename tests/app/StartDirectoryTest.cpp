// The start directory --data-home moves the program into: made when
// missing and entered, through the user's own links, but never through a
// link another user planted on its way in a directory everyone may write to
// (the program would read and write galvtrac.ini and vorn.cal wherever that
// user chose).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>

#include "app/StartDirectory.h"
#include "support/AppFixture.h"
#include "support/ScratchDirectory.h"

namespace galvo::testing {
namespace {

namespace fs = std::filesystem;

TEST(StartDirectory, AMissingDirectoryIsMadeAndEnteredThroughOwnLinks) {
  const ScratchCurrentDirectory here;
  fs::create_directory(here.path() / "real");
  fs::create_symlink(here.path() / "real", here.path() / "data");
  EXPECT_EQ(EnterStartDirectory(here.path() / "data" / "galvotrace"), std::nullopt);
  EXPECT_EQ(fs::current_path(), here.path() / "real" / "galvotrace");
  test::WriteBytes(here.path() / "file", {'x'});
  EXPECT_EQ(EnterStartDirectory(here.path() / "file" / "galvotrace"),
            "cannot start in " + (here.path() / "file" / "galvotrace").string() + ": Not a directory");
  EXPECT_EQ(fs::current_path(), here.path() / "real" / "galvotrace");
}

TEST(StartDirectory, ALinkAnotherUserPlantedOnTheWayIsNotEntered) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const ScratchCurrentDirectory here;
  const fs::path shared = here.path() / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const fs::path victim = here.path() / "private";
  fs::create_directory(victim);
  for (const char* name : {"galvotrace", "share"}) {
    fs::create_symlink(victim, shared / name);
    ASSERT_EQ(::lchown((shared / name).c_str(), 65534, 65534), 0);
  }
  const std::string planted = "a link of another user in a directory that everyone may write to";
  EXPECT_EQ(EnterStartDirectory(shared / "galvotrace"),
            "cannot start in " + (shared / "galvotrace").string() + ": not followed: " + planted);
  EXPECT_EQ(EnterStartDirectory(shared / "share" / "galvotrace"),
            "cannot start in " + (shared / "share" / "galvotrace").string() + ": not followed: its folder " +
                (shared / "share").string() + ", " + planted);
  EXPECT_EQ(fs::current_path(), here.path());
  EXPECT_TRUE(fs::is_empty(victim));
}

}  // namespace
}  // namespace galvo::testing
