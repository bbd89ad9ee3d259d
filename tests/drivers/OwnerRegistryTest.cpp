#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "drivers/sim/OwnerRegistry.h"
#include "SimTestSupport.h"

namespace galvo {
namespace {

using simtest::SimBench;
using simtest::TempDir;
using simtest::WriteText;

// A pid no process can have (beyond the kernel's largest).
constexpr long kGonePid = 2147483000;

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
  WriteText(bench.owners / "owners", "adc " + std::to_string(kGonePid) + " Crashed program\n" +
                                         "timer1 " + std::to_string(kGonePid) + " Crashed program\n" +
                                         "dac " + std::to_string(::getppid()) + " Other program\n");
  auto sim = bench.Make();
  EXPECT_EQ(sim->AdcGetOwner(), "");
  EXPECT_EQ(sim->TimersFindFree(), 1);
  EXPECT_EQ(sim->DacGetOwner(), "Other program");  // that process still runs
  sim->VornSetOwner("Galvotrace");                  // a change drops the stale lines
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
  WriteText(bench.owners / "owners", std::string(kJunk, sizeof kJunk - 1) + "vorn x Someone\ndac " +
                                         std::to_string(::getpid()) + " Kept\nadc 12");
  auto sim = bench.Make();
  EXPECT_EQ(sim->VornGetOwner(), "");
  EXPECT_EQ(sim->AdcGetOwner(), "");
  EXPECT_EQ(sim->DacGetOwner(), "Kept");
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

// A directory others may write into cannot be trusted with the claims; the
// names then stay within the instrument, and it says so.
TEST(OwnerNames, ADirectoryThatIsNotPrivateKeepsTheNamesLocal) {
  TempDir dir;
  const auto shared = dir.path() / "shared";
  ::mkdir(shared.c_str(), 0700);
  ::chmod(shared.c_str(), 0777);
  OwnerRegistry a(shared), b(shared);
  EXPECT_NE(a.problem().find("not a private directory"), std::string::npos);
  a.Set("adc", "Galvotrace");
  EXPECT_EQ(a.Get("adc"), "Galvotrace");
  EXPECT_EQ(b.Get("adc"), "");
  EXPECT_FALSE(std::filesystem::exists(shared / "owners"));
}

}  // namespace
}  // namespace galvo
