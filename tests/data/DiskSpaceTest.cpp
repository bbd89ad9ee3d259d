/*
 * Checks the free-space query and the yes-or-no room test against a real scratch directory, for
 * paths that have an answer and paths that have none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "data/DataFileScratch.h"
#include "data/DiskSpace.h"

namespace galvo {
namespace {

TEST(DiskSpace, KnownFreeSpaceAndTheUnknownCountsAsFull) {
  galvo::testing::DataScratch dir;
  const auto here = dir / ".";
  const auto missing = dir / "no-such-dir";

  const auto free = FreeSpace(here);
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
  EXPECT_TRUE(FreeSpace("").has_value()) << "the current directory";
  EXPECT_FALSE(FreeSpace(missing).has_value());

  EXPECT_TRUE(HasFreeSpace(here, 755));
  // Half the measured amount leaves slack for other programs that write to the same disk between
  // the two calls.
  EXPECT_TRUE(HasFreeSpace(here, *free / 2));
  EXPECT_FALSE(HasFreeSpace(here, std::numeric_limits<std::uintmax_t>::max()));
  EXPECT_FALSE(HasFreeSpace(missing, 0)) << "no answer is no room";
}

}  // namespace
}  // namespace galvo
