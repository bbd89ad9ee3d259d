// The Run command on the whole program: headless window, simulated
// instrument on its virtual clock.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "SimAppFixture.h"
#include "measure/RunMeasurement.h"
#include "platform/MessageBox.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

class RunTest : public SimAppTest {
 protected:
  void SetUp() override {
    StartApp();
    StateOf(window()).wallClock = [] { return TCivilTime{1996, 5, 7, 9, 5, 3}; };
  }
};

TEST_F(RunTest, TheDefaultRecordGives10001PointsAtTheRoundedScheduledTimes) {
  ASSERT_TRUE(host->SendKey(VirtualKey::R));
  const TDataPointList& points = PointsOf(window());
  ASSERT_EQ(points.size(), 10001u);
  const Extended p = CurrentOf(window()).record.period.Value();
  for (std::size_t i = 0; i < points.size(); ++i)
    ASSERT_EQ(points[i].time, *Real48::FromValue(static_cast<Extended>(i) * p)) << i;
  EXPECT_EQ(points[10000].time.Value(), 100);
  // An ideal instrument at rest on a 1 uA cell: a small positive potential.
  EXPECT_GT(points[5000].potential.Value(), 0);
  EXPECT_EQ(StateOf(window()).run.lastPotential, points[10000].potential);
  EXPECT_TRUE(host->MessageBoxes().empty());
  EXPECT_TRUE(InstrumentFree());
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);
}

TEST_F(RunTest, ARunStampsTheRecordAndLeavesTheWindowAsAfterAMeasurement) {
  FilesOf(window()).untitled = false;
  FilesOf(window()).fileTitle = "old.gvt";
  window().SetWindowTitle();
  SetAxisAndPeriod("1 s", 0.01L);
  std::vector<std::string> during;
  host->OnProcessEvents([&](int call) {
    if (call == 0) during = {host->ChildText(901), host->Title(), sim->AdcGetOwner()};
    return false;
  });
  host->SendCommand(201);

  EXPECT_EQ(during, (std::vector<std::string>{"Measuring", "Galvotrace", "Galvotrace"}));
  EXPECT_EQ(CurrentOf(window()).record.description[0].Get(), "1996.05.07");
  EXPECT_EQ(CurrentOf(window()).record.description[1].Get(), "9:05:03");
  // The stamp is not copied into the method.
  EXPECT_EQ(StateOf(window()).config.methods[0].description[0].Get(), "");
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_TRUE(FilesOf(window()).untitled);
  EXPECT_EQ(host->Title(), "Galvotrace");
  for (int id : {901, 903, 904, 905}) EXPECT_EQ(host->ChildText(id), "") << id;
  EXPECT_EQ(host->ChildText(902), "1 uA");
  EXPECT_EQ(host->ChildText(906), "   " + std::to_string(sim->VornGetRange()));
  EXPECT_EQ(host->CursorLog(), (std::vector<Cursor>{Cursor::Busy, Cursor::Arrow}));
  EXPECT_TRUE(InstrumentFree());
}

// What the run set up on the window is shown before the current flows and
// the timer starts, in every regime: the first turn sees the run's window,
// the instrument idle and not one point yet, so painting it never delays a
// point. Esc heard in that turn stops a run that Esc stops, before any point.
TEST_F(RunTest, TheWindowSetUpForTheRunIsShownBeforeTheFirstPoint) {
  struct Case {
    Extended period;
    bool escape;  // pressed during the turn before the start
    std::size_t points;
  };
  const Case cases[] = {
      {0.5L, false, 5}, {0.05L, false, 41}, {0.001L, false, 2001}, {0.05L, true, 0}, {0.001L, true, 2001}};
  for (const Case& c : cases) {
    FilesOf(window()).modified = false;
    SetAxisAndPeriod("2 s", c.period);
    int turn = 0;
    std::size_t pointsAtFirstTurn = 1;
    double currentAtFirstTurn = -1;
    std::vector<std::string> fields;
    Cursor cursor = Cursor::Arrow;
    host->OnProcessEvents([&](int) {
      if (turn++ > 0) return false;
      pointsAtFirstTurn = PointsOf(window()).size();
      currentAtFirstTurn = sim->FlowingCurrent();
      fields = {host->ChildText(901), host->Title(), host->ChildText(906)};
      cursor = host->CurrentCursor();
      return c.escape;
    });
    host->SendCommand(201);
    host->OnProcessEvents(nullptr);
    EXPECT_EQ(pointsAtFirstTurn, 0u) << c.period;
    EXPECT_EQ(currentAtFirstTurn, 0.0) << c.period;
    EXPECT_EQ(fields,
              (std::vector<std::string>{"Measuring", "Galvotrace", "   " + std::to_string(sim->VornGetRange())}))
        << c.period;
    EXPECT_EQ(cursor, Cursor::Busy) << c.period;
    EXPECT_EQ(PointsOf(window()).size(), c.points) << c.period << " " << c.escape;
    EXPECT_TRUE(InstrumentFree());
  }
}

TEST_F(RunTest, AnUnsavedRunIsAskedAboutAndCancelClaimsNothing) {
  SetAxisAndPeriod("1 s", 0.01L);
  host->SendCommand(201);
  const std::size_t before = PointsOf(window()).size();
  host->AnswerNextMessageBox(mb::kIdCancel);
  host->SendCommand(201);
  EXPECT_EQ(MessageCodes(), std::vector<int>{msg::kDataNotSaved});
  EXPECT_EQ(PointsOf(window()).size(), before);
  EXPECT_TRUE(InstrumentFree());
}

TEST_F(RunTest, ThePaceCheckJudgesHowLongTheRunTook) {
  struct Case {
    double delay;  // seconds the timer jumps during the last point
    bool warned;
  };
  for (const Case c : {Case{6.0, true}, Case{4.9, false}}) {
    FilesOf(window()).modified = false;
    bool jumped = false;
    sim->clock().SetConversionHook([&](SimClock& clock) {
      if (!jumped && sim->TimersElapsed(StateOf(window()).run.timerNumber) > 99.995) {
        jumped = true;
        clock.Advance(c.delay);
      }
    });
    const std::size_t boxes = host->MessageBoxes().size();
    host->SendCommand(201);
    ASSERT_TRUE(jumped);
    sim->clock().SetConversionHook(nullptr);
    const Extended elapsed = StateOf(window()).run.lastElapsedTime->Value();
    EXPECT_NEAR(static_cast<double>(elapsed), 100 + c.delay, 0.01);
    EXPECT_EQ(host->MessageBoxes().size() - boxes, c.warned ? 1u : 0u) << c.delay;
    if (c.warned) {
      EXPECT_EQ(host->MessageBoxes().back().text, "Measurement period to short");
    }
  }
}

// AddressSanitizer's runtime answers mlock without locking anything.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLockingWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLockingWorks = false;
#else
constexpr bool kLockingWorks = true;
#endif
#else
constexpr bool kLockingWorks = true;
#endif

// The kernel's account of this process's locked memory, in kB.
long LockedKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmLck:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A full run locks the point list's pages and nothing more, and gives them
// back: afterwards the program holds no locked memory it did not hold before.
TEST_F(RunTest, AFullRunLocksOnlyItsPointsAndLeavesNothingLocked) {
  SetAxisAndPeriod("160 s", 0.01L);
  const long before = LockedKilobytes();
  ASSERT_GE(before, 0);
  long during = -1;
  host->OnProcessEvents([&](int call) {
    if (call == 100) during = LockedKilobytes();
    return false;
  });
  host->SendCommand(201);
  host->OnProcessEvents(nullptr);
  ASSERT_EQ(PointsOf(window()).size(), 16001u);

  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t storage = PointsOf(window()).Storage().size();
  const long storageKb = static_cast<long>((storage / page + 2) * page / 1024);
  ASSERT_GE(during, 0);
  EXPECT_LE(during - before, storageKb) << "more than the point list was locked";
  rlimit limit{};
  const bool mayLock = kLockingWorks && ::getrlimit(RLIMIT_MEMLOCK, &limit) == 0 &&
                       (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= storage + 2 * page);
  if (mayLock) {
    EXPECT_GT(during, before) << "the point list was not locked, though the limit allows it";
  }
  EXPECT_EQ(LockedKilobytes(), before) << "memory left locked after the run";
}

TEST(PaceCheck, WarnsBeyondFivePercentAndNeverOnAZeroAxis) {
  struct Case {
    Extended elapsed, timeMax;
    bool slow;
  };
  const Case cases[] = {{106, 100, true}, {104.9L, 100, false}, {105, 100, false}, {105.01L, 100, true},
                        {30, 100, false}, {1, 0, false},        {0, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(RunWasTooSlow(c.elapsed, c.timeMax), c.slow) << c.elapsed << " " << c.timeMax;
}

// Esc heard while a point is waited for ends the run there; a key found down
// by the poll at a point's start ends it before that point.
TEST_F(RunTest, EscStopsTheSlowerRegimesAtOnceAndReleasesTheInstrument) {
  struct Case {
    Extended period;
    bool byKeyState;  // Esc seen by the key state poll, not by the event processing
    bool stops;
  };
  const Case cases[] = {{0.1L, false, true}, {0.1L, true, true}, {0.02L, false, true}, {0.005L, false, false}};
  for (const auto& c : cases) {
    FilesOf(window()).modified = false;
    host->SetKeyDown(AsyncKey::Escape, false);
    SetAxisAndPeriod("10 s", c.period);
    std::size_t pointsAtEsc = 0;
    bool pressed = false;
    host->OnProcessEvents([&](int call) {
      // From the 20th turn of the run on; the fast regime hears Esc all along.
      if (call < 20 || pressed || PointsOf(window()).empty()) return c.byKeyState ? false : !c.stops;
      pressed = true;
      pointsAtEsc = PointsOf(window()).size();
      if (c.byKeyState) host->SetKeyDown(AsyncKey::Escape, true);
      return !c.byKeyState;
    });
    host->SendCommand(201);
    host->OnProcessEvents(nullptr);
    const std::size_t all = static_cast<std::size_t>(10 / c.period + 0.5) + 1;
    if (c.stops) {
      // Heard in the wait: the point waited for is not taken. Found down by
      // the poll: the point being sampled is finished, no further one taken.
      EXPECT_EQ(PointsOf(window()).size(), pointsAtEsc + (c.byKeyState ? 1 : 0)) << c.period;
      EXPECT_LT(PointsOf(window()).size(), all);
    } else {
      EXPECT_EQ(PointsOf(window()).size(), all) << c.period;
    }
    EXPECT_TRUE(InstrumentFree());
    EXPECT_EQ(sim->FlowingCurrent(), 0.0);
    EXPECT_TRUE(host->MessageBoxes().empty());
  }
}

TEST_F(RunTest, EscDuringTheWaitOfAnHourLongPeriodEndsTheRunAndTurnsTheCurrentOff) {
  SetAxisAndPeriod("7200 s", 3600);
  double heardAt = -1;
  bool flowingBefore = false;
  host->OnProcessEvents([&](int call) {
    if (call != 40) return false;
    heardAt = sim->clock().Seconds();
    flowingBefore = sim->FlowingCurrent() != 0.0;
    return true;
  });
  host->SendCommand(201);
  host->OnProcessEvents(nullptr);
  ASSERT_GE(heardAt, 0);
  EXPECT_TRUE(flowingBefore);
  EXPECT_EQ(PointsOf(window()).size(), 1u) << "the points so far stay";
  EXPECT_LT(sim->clock().Seconds() - heardAt, 0.1) << "the run ended when Esc was heard";
  EXPECT_TRUE(InstrumentFree());
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);
  EXPECT_TRUE(host->MessageBoxes().empty()) << "a run stopped early is not late";
}

TEST_F(RunTest, TheWindowStaysAliveAndInputDuringTheRunIsDropped) {
  SetAxisAndPeriod("10 s", 1);  // one point a second: the waits are sliced
  std::vector<double> times;
  bool releasedAtLastCall = false;
  host->OnProcessEvents([&](int call) {
    times.push_back(sim->clock().Seconds());
    releasedAtLastCall = InstrumentFree();
    if (call == 3) {
      host->SendKey(VirtualKey::R);  // would start another run
      host->SendCommand(202);        // would open the parameters
      host->Close();
    }
    return false;
  });
  host->SendCommand(201);
  EXPECT_EQ(PointsOf(window()).size(), 11u);
  ASSERT_GT(times.size(), 300u);
  for (std::size_t i = 1; i + 1 < times.size(); ++i) ASSERT_LE(times[i] - times[i - 1], 0.0275) << i;
  // Once more after the release, so nothing typed late acts afterwards.
  EXPECT_TRUE(releasedAtLastCall);
  EXPECT_EQ(host->DroppedInputs(), 3);
  EXPECT_TRUE(host->DialogLog().empty());
  EXPECT_TRUE(host->MessageBoxes().empty());
  EXPECT_FALSE(host->IsDestroyed());
}

TEST_F(RunTest, TheSlowRegimeShowsTheNewestSampleAndOnlyIt) {
  SetAxisAndPeriod("2 s", 0.5L);
  std::vector<std::vector<std::string>> seen;
  host->OnProcessEvents([&](int) {
    seen.push_back({host->ChildText(903), host->ChildText(904), host->ChildText(905)});
    return false;
  });
  host->SendCommand(201);
  ASSERT_EQ(PointsOf(window()).size(), 5u);
  // Read during the wait for point 3, after point 2 (1 s) was taken.
  const std::vector<std::string> during = seen[50];
  EXPECT_EQ(during[0], "1.000 s");
  EXPECT_EQ(during[1].substr(during[1].size() - 2), " V");
  EXPECT_EQ(during[2], "2");

  // The medium regime leaves them alone.
  FilesOf(window()).modified = false;
  SetAxisAndPeriod("2 s", 0.05L);
  seen.clear();
  host->SendCommand(201);
  for (const auto& fields : seen) EXPECT_EQ(fields[2], "");
}

}  // namespace
}  // namespace galvo::testing
