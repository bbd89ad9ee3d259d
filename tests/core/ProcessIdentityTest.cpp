// Telling a running process from one that is gone, also when its number was
// given to another process since.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include "core/ProcessIdentity.h"

namespace galvo {
namespace {

TEST(ProcessIdentity, StateAndStartAreCountedAfterTheLastParenthesis) {
  struct Case {
    const char* line;
    char state;  // 0: refused
    std::uint64_t ticks;
  };
  const Case cases[] = {
      {"1234 (galvotrace) S 1 1234 1234 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 1 0 987654 1000 50", 'S', 987654},
      // A command name with blanks and parentheses of its own.
      {"77 (a) b (c) ) Z 1 77 77 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 42 1 1", 'Z', 42},
      {"77 (x) R 1 2 3", 0, 0},  // cut short
      {"no parenthesis at all 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", 0, 0},
      {"9 (x) R 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 12x4 0", 0, 0},  // no number
      {"9 (x) RS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 0", 0, 0},   // no state letter
  };
  for (const Case& c : cases) {
    const std::optional<TProcessStat> stat = ParseProcessStat(c.line);
    ASSERT_EQ(stat.has_value(), c.state != 0) << c.line;
    if (!stat) continue;
    EXPECT_EQ(stat->state, c.state) << c.line;
    EXPECT_EQ(stat->startTicks, c.ticks) << c.line;
  }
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

// A child that has ended; collected by its parent, or left as a zombie
// until the destructor collects it.
class EndedChild {
 public:
  explicit EndedChild(bool collected) : pid_(::fork()) {
    if (pid_ == 0) ::_exit(0);
    if (collected) {
      Collect();
    } else {
      // Ended but not collected: its /proc entry stays, in state Z.
      siginfo_t info{};
      ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }
  }
  ~EndedChild() { Collect(); }
  EndedChild(const EndedChild&) = delete;
  EndedChild& operator=(const EndedChild&) = delete;
  TProcessIdentity Identity() const {
    TProcessIdentity who = ThisProcess();
    who.pid = pid_;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(in, line);
    if (const auto stat = ParseProcessStat(line)) who.startTicks = stat->startTicks;
    return who;
  }

 private:
  void Collect() {
    int status = 0;
    if (!collected_) ::waitpid(pid_, &status, 0);
    collected_ = true;
  }
  pid_t pid_;
  bool collected_ = false;
};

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
  const EndedChild collected(true), zombie(false);
  const Case cases[] = {
      {"ended", collected.Identity(), Liveness::Gone},
      {"ended, not yet collected by its parent", zombie.Identity(), Liveness::Gone},
      {"its number now names a process started later", otherStart, Liveness::Gone},
      {"an earlier boot", otherBoot, Liveness::Gone},
      {"another machine", otherHost, Liveness::Unknown},
      {"no start time known: the number decides", noStart, Liveness::Running},
  };
  for (const Case& c : cases) EXPECT_EQ(LivenessOf(c.who), c.expected) << c.what;
}

}  // namespace
}  // namespace galvo
