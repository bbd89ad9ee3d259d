/*
 * Checks the free-space query on an existing and a missing directory, and the decision whether a
 * file of a given size fits, where an unknown amount counts as room enough.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "data/DataFileScratch.h"
#include "files/DiskSpace.h"

namespace galvo {
namespace {

TEST(DiskSpace, KnownFreeSpaceAndTheUnknownIsNoFullDisk) {
  galvo::testing::DataScratch dir;
  const auto here = dir / ".";
  const auto missing = dir / "no-such-dir";

  const auto free = FreeSpace(here);
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
  EXPECT_TRUE(FreeSpace("").has_value()) << "the current directory";
  EXPECT_FALSE(FreeSpace(missing).has_value());

  EXPECT_TRUE(HasFreeSpace(here, 755));
  // Half the amount leaves slack for other programs writing to the same disk between the two
  // queries.
  EXPECT_TRUE(HasFreeSpace(here, *free / 2));
  EXPECT_FALSE(HasFreeSpace(here, std::numeric_limits<std::uintmax_t>::max()));
  // No answer is no full disk: the write that follows tells what is wrong.
  EXPECT_TRUE(HasFreeSpace(missing, 755));
  EXPECT_TRUE(LeavesRoomFor(std::nullopt, std::numeric_limits<std::uintmax_t>::max()));
  // The limit is inclusive: 755 bytes free hold 755 bytes, 754 do not.
  EXPECT_TRUE(LeavesRoomFor(755, 755));
  EXPECT_FALSE(LeavesRoomFor(754, 755));
}

}  // namespace
}  // namespace galvo
