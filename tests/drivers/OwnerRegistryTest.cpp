#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <sstream>

#include "SimTestSupport.h"
#include "drivers/OwnerRegistry.h"

namespace galvo {
namespace {

using simtest::SimBench;
using simtest::TempDir;
using simtest::WriteText;

// A pid no process can have (beyond the kernel's largest).
constexpr long kGonePid = 2147483000;

// The start time the system reports for a process: field 22 of its stat
// line, counted after the name in parentheses.
unsigned long long StartTimeOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int n = 3; n < 22; ++n) fields >> field;
  unsigned long long start = 0;
  fields >> start;
  return start;
}

// One line of the owner file, as another claimant would write it.
std::string ClaimLine(const std::string& slot, long pid, unsigned long long start, const std::string& name) {
  return slot + " " + std::to_string(pid) + " " + std::to_string(start) + " 00000000c0ffee00 " + name + "\n";
}

TEST(OwnerNames, AreSeenByAnotherInstrumentOnTheSameMachine) {
  SimBench bench{""};
  auto mine = bench.Make(), other = bench.Make();
  EXPECT_EQ(other->AdcGetOwner(), "");
  mine->VornSetOwner("Galvotrace");
  mine->AdcSetOwner("Galvotrace");
  mine->DacSetOwner("Galvotrace");
  const std::uint8_t timer = mine->TimersFindFree();
  ASSERT_EQ(timer, 1);
  mine->TimersSetOwner(timer, "Galvotrace");
  EXPECT_EQ(other->AdcGetOwner(), "Galvotrace");
  EXPECT_EQ(other->DacGetOwner(), "Galvotrace");
  EXPECT_EQ(other->VornGetOwner(), "Galvotrace");
  EXPECT_EQ(other->TimersFindFree(), 2);
  mine->AdcSetOwner("");
  EXPECT_EQ(other->AdcGetOwner(), "");
  EXPECT_EQ(other->DacGetOwner(), "Galvotrace");
  for (std::uint8_t t = 2; t <= 4; ++t) other->TimersSetOwner(t, "Other program");
  EXPECT_EQ(mine->TimersFindFree(), 0);
  // An instrument that goes away gives back what it still holds.
  mine.reset();
  EXPECT_EQ(other->DacGetOwner(), "");
  EXPECT_EQ(other->VornGetOwner(), "");
  EXPECT_EQ(other->TimersFindFree(), 1);
  EXPECT_TRUE(other->SettingsMessages().empty());
}

TEST(OwnerNames, AClaimOfAProcessThatIsGoneReadsAsFree) {
  SimBench bench{""};
  ::mkdir(bench.owners.c_str(), 0700);
  WriteText(bench.owners / "owners", ClaimLine("adc", kGonePid, 1, "Crashed program") +
                                         ClaimLine("timer1", kGonePid, 1, "Crashed program") +
                                         ClaimLine("dac", ::getppid(), StartTimeOf(::getppid()), "Other program"));
  auto sim = bench.Make();
  EXPECT_EQ(sim->AdcGetOwner(), "");
  EXPECT_EQ(sim->TimersFindFree(), 1);
  EXPECT_EQ(sim->DacGetOwner(), "Other program");  // that process still runs
  sim->VornSetOwner("Galvotrace");                 // a change drops the stale lines
  std::ifstream file(bench.owners / "owners");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("Crashed"), std::string::npos) << text;
  auto again = bench.Make();
  EXPECT_EQ(again->DacGetOwner(), "Other program");
  EXPECT_EQ(again->VornGetOwner(), "Galvotrace");
}

TEST(OwnerNames, ADamagedFileCostsOnlyItsBadLines) {
  SimBench bench{""};
  ::mkdir(bench.owners.c_str(), 0700);
  // A NUL, a control byte and a byte beyond ASCII among the lines; the size
  // comes from the literal itself, so nothing beyond it is read.
  constexpr char kJunk[] = "garbage\n\0\x01\xff\n";
  WriteText(bench.owners / "owners", std::string(kJunk, sizeof kJunk - 1) + "vorn x 1 00000000c0ffee00 Someone\n" +
                                         ClaimLine("dac", ::getpid(), StartTimeOf(::getpid()), "Kept") + "timer1 " +
                                         std::to_string(::getpid()) + " Old format\n" + "adc 12");
  auto sim = bench.Make();
  EXPECT_EQ(sim->VornGetOwner(), "");
  EXPECT_EQ(sim->AdcGetOwner(), "");
  EXPECT_EQ(sim->DacGetOwner(), "Kept");
  EXPECT_EQ(sim->TimersFindFree(), 1);
}

// A process number is used again once its process is gone: a claim counts
// only while a process of that number runs that started when the claim's
// did, so a stranger under the crashed program's number frees the claim.
TEST(OwnerNames, AClaimCountsOnlyForTheProcessThatMadeIt) {
  SimBench bench{""};
  ::mkdir(bench.owners.c_str(), 0700);
  const long parent = ::getppid();
  const unsigned long long started = StartTimeOf(parent);
  ASSERT_GT(started, 0u);
  WriteText(bench.owners / "owners", ClaimLine("adc", parent, started + 1, "Crashed program") +
                                         ClaimLine("dac", parent, started, "Other program"));
  auto sim = bench.Make();
  EXPECT_EQ(sim->AdcGetOwner(), "");
  EXPECT_EQ(sim->DacGetOwner(), "Other program");
  // A process that has ended but is not yet reaped runs no more either.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::usleep(20000);
  WriteText(bench.owners / "owners", ClaimLine("vorn", child, StartTimeOf(child), "Ended program"));
  EXPECT_EQ(sim->VornGetOwner(), "");
  int status = 0;
  ::waitpid(child, &status, 0);
}

// Another program's live claim is never overwritten nor freed; an atomic
// claim takes nothing while any module is held, and all four when none is.
TEST(OwnerNames, ALiveClaimOfAnotherProgramStays) {
  SimBench bench{""};
  auto mine = bench.Make(), other = bench.Make();
  other->DacSetOwner("Other program");
  mine->DacSetOwner("Galvotrace");
  mine->DacSetOwner("");
  EXPECT_EQ(mine->DacGetOwner(), "Other program");
  EXPECT_EQ(mine->ClaimAllModules("Galvotrace").timer, 0);
  EXPECT_EQ(other->AdcGetOwner(), "");
  EXPECT_EQ(other->VornGetOwner(), "");
  EXPECT_EQ(other->TimersFindFree(), 1);

  other->DacSetOwner("");
  other->TimersSetOwner(1, "Other program");
  EXPECT_EQ(mine->ClaimAllModules("Galvotrace").timer, 2);
  for (const std::string& name : {other->AdcGetOwner(), other->DacGetOwner(), other->VornGetOwner()})
    EXPECT_EQ(name, "Galvotrace");
  EXPECT_EQ(other->TimersFindFree(), 3);
  EXPECT_EQ(other->ClaimAllModules("Other program").timer, 0);
  // Given back by the owner's release, and by its end.
  mine->AdcSetOwner("");
  EXPECT_EQ(other->AdcGetOwner(), "");
  mine.reset();
  EXPECT_EQ(other->DacGetOwner(), "");
  EXPECT_EQ(other->TimersFindFree(), 2);
}

// A line break in a name would split the file's lines and forge a claim.
TEST(OwnerNames, NamesKeepToOneLine) {
  SimBench bench{""};
  auto sim = bench.Make();
  sim->AdcSetOwner("Evil\ndac 1 Forged");
  EXPECT_EQ(sim->AdcGetOwner(), "Evil dac 1 Forged");
  EXPECT_EQ(sim->DacGetOwner(), "");
  sim->AdcSetOwner(std::string(300, 'x'));
  EXPECT_EQ(sim->AdcGetOwner(), std::string(255, 'x'));
}

// Names kept where another user could plant or remove them cannot decide a
// claim: nothing is read or written there, not even within one program, and
// the one-step claim says why instead of claiming. Each row makes the owner
// directory as another user could have left it.
struct UntrustedDirectory {
  const char* name;
  const char* reason;  // what the problem says
  bool needsRoot;      // another owner takes changing users
  void (*make)(const std::filesystem::path& owners, const std::filesystem::path& elsewhere);
};

class UntrustedOwnerDirectory : public ::testing::TestWithParam<UntrustedDirectory> {};

TEST_P(UntrustedOwnerDirectory, DecidesNoClaimAndSaysWhy) {
  const UntrustedDirectory& row = GetParam();
  if (row.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "handing a directory to another user needs root";
  SimBench bench{""};
  const auto elsewhere = bench.dir.path() / "elsewhere";
  ::mkdir(elsewhere.c_str(), 0700);
  row.make(bench.owners, elsewhere);
  auto mine = bench.Make(), other = bench.Make();

  for (auto* sim : {mine.get(), other.get()}) {
    const TModuleClaim claim = sim->ClaimAllModules("Galvotrace");
    EXPECT_EQ(claim.timer, 0);
    EXPECT_NE(claim.problem.find(bench.owners.string()), std::string::npos) << claim.problem;
    EXPECT_NE(claim.problem.find(row.reason), std::string::npos) << claim.problem;
  }
  mine->AdcSetOwner("Galvotrace");
  EXPECT_EQ(mine->AdcGetOwner(), "") << "a name kept within the program alone";
  EXPECT_EQ(other->AdcGetOwner(), "");
  EXPECT_FALSE(std::filesystem::exists(bench.owners / "owners"));
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "owners"));
  // Told on standard error as well, as the instrument is made.
  ASSERT_FALSE(mine->SettingsMessages().empty());
  EXPECT_NE(mine->SettingsMessages().back().find(row.reason), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    OwnerNames, UntrustedOwnerDirectory,
    ::testing::Values(UntrustedDirectory{"WritableByOthers", "others may write to it", false,
                                         [](const std::filesystem::path& owners, const std::filesystem::path&) {
                                           ::mkdir(owners.c_str(), 0700);
                                           ::chmod(owners.c_str(), 0777);
                                         }},
                      UntrustedDirectory{"OfAnotherUser", "it belongs to another user", true,
                                         [](const std::filesystem::path& owners, const std::filesystem::path&) {
                                           ::mkdir(owners.c_str(), 0700);
                                           EXPECT_EQ(::chown(owners.c_str(), 65534, 65534), 0);  // nobody
                                         }},
                      UntrustedDirectory{"ALinkToAnotherDirectory", "it is no directory", false,
                                         [](const std::filesystem::path& owners,
                                            const std::filesystem::path& elsewhere) {
                                           std::filesystem::create_directory_symlink(elsewhere, owners);
                                         }}),
    [](const ::testing::TestParamInfo<UntrustedDirectory>& param) { return std::string(param.param.name); });

// The directory is judged at every claim, not once: opened up after the
// instrument was made, it refuses the next claim; made private again, it
// serves the one after.
TEST(OwnerNames, TheDirectoryIsJudgedAtEveryClaim) {
  SimBench bench{""};
  auto mine = bench.Make(), other = bench.Make();
  ASSERT_TRUE(mine->SettingsMessages().empty());
  ::chmod(bench.owners.c_str(), 0777);
  EXPECT_EQ(mine->ClaimAllModules("Galvotrace").timer, 0);
  ::chmod(bench.owners.c_str(), 0700);
  EXPECT_EQ(mine->ClaimAllModules("Galvotrace").timer, 1);
  EXPECT_EQ(other->AdcGetOwner(), "Galvotrace");
  EXPECT_TRUE(mine->SettingsMessages().empty());
}

}  // namespace
}  // namespace galvo
