// Telling a running process from one that is gone, also when its number was
// given to another process since.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "core/ProcessIdentity.h"

namespace galvo {
namespace {

TEST(ProcessIdentity, StartTicksAreField22CountedAfterTheLastParenthesis) {
  struct Case {
    const char* line;
    std::optional<std::uint64_t> ticks;
  };
  const Case cases[] = {
      {"1234 (galvotrace) S 1 1234 1234 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 1 0 987654 1000 50", 987654},
      // A command name with blanks and parentheses of its own.
      {"77 (a) b (c) ) R 1 77 77 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 42 1 1", 42},
      {"77 (x) R 1 2 3", std::nullopt},                                              // cut short
      {"no parenthesis at all 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", std::nullopt},
      {"9 (x) R 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 12x4 0", std::nullopt},  // no number
  };
  for (const Case& c : cases) EXPECT_EQ(StartTicksFromStat(c.line), c.ticks) << c.line;
}

TEST(ProcessIdentity, ThisProcessIsRunningAndKnowsItsStart) {
  const TProcessIdentity me = ThisProcess();
  EXPECT_EQ(me.pid, ::getpid());
  EXPECT_FALSE(me.host.empty());
  EXPECT_EQ(me.bootId.size(), 36u);
  EXPECT_GT(me.startTicks, 0u);
  EXPECT_EQ(ThisProcess(), me) << "the identity is stable";
  EXPECT_EQ(LivenessOf(me), Liveness::Running);
}

// The identity of a process that has ended and been reaped.
TProcessIdentity EndedChild() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  TProcessIdentity who = ThisProcess();
  who.pid = child;
  return who;
}

TEST(ProcessIdentity, GoneWhenEndedRebootedOrTheNumberWasGivenAgain) {
  const TProcessIdentity me = ThisProcess();
  struct Case {
    const char* what;
    TProcessIdentity who;
    Liveness expected;
  };
  TProcessIdentity otherStart = me;
  otherStart.startTicks = me.startTicks + 1;
  TProcessIdentity otherBoot = me;
  otherBoot.bootId = "00000000-0000-0000-0000-000000000000";
  TProcessIdentity otherHost = me;
  otherHost.host = me.host + "-elsewhere";
  TProcessIdentity noStart = me;
  noStart.startTicks = 0;
  const Case cases[] = {
      {"ended", EndedChild(), Liveness::Gone},
      {"its number now names a process started later", otherStart, Liveness::Gone},
      {"an earlier boot", otherBoot, Liveness::Gone},
      {"another machine", otherHost, Liveness::Unknown},
      {"no start time known: the number decides", noStart, Liveness::Running},
  };
  for (const Case& c : cases) EXPECT_EQ(LivenessOf(c.who), c.expected) << c.what;
}

}  // namespace
}  // namespace galvo
