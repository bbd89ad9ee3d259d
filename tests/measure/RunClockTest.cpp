// The date and time stamp of a run, and the guard that stands in for masked
// interrupts.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>

#include "measure/RunClock.h"
#include "measure/SamplingGuard.h"

namespace galvo {
namespace {

TEST(RunClock, DateAndTimeTexts) {
  struct Case {
    TCivilTime moment;
    const char* date;
    const char* time;
  };
  // Month, day, minute and second are padded to two digits, but year and hour are not: year 987
  // stays three digits and hour 9 gives "9:05:03".
  const Case cases[] = {
      {{1996, 5, 7, 9, 5, 3}, "1996.05.07", "9:05:03"},
      {{2024, 12, 31, 23, 59, 59}, "2024.12.31", "23:59:59"},
      {{987, 1, 10, 0, 0, 0}, "987.01.10", "0:00:00"},
      {{2001, 10, 1, 10, 10, 10}, "2001.10.01", "10:10:10"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateText(c.moment), c.date);
    EXPECT_EQ(TimeText(c.moment), c.time);
  }
}

TEST(RunClock, LocalNowIsAPlausibleMoment) {
  const TCivilTime now = LocalNow();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
}

// A nice value of -1 is a legitimate result of getpriority, so only errno, cleared beforehand, can
// tell it from a failure.
int Nice() {
  errno = 0;
  return ::getpriority(PRIO_PROCESS, 0);
}

TEST(SamplingGuard, GivesBackWhatItTook) {
  const int before = Nice();
  {
    TSamplingGuard guard(std::span<const std::byte>{});
    if (guard.priorityRaised()) {
      // A lower nice value means higher priority, and -20 is the floor, so a raise that would pass
      // it ends there.
      EXPECT_EQ(Nice(), std::max(before - TSamplingGuard::kPriorityRaise, -20));
    } else {
      EXPECT_EQ(Nice(), before);
    }
  }
  // The inner block has ended the guard's lifetime, so its destructor has already run here.
  EXPECT_EQ(Nice(), before);
}

}  // namespace
}  // namespace galvo
