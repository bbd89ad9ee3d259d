#include <gtest/gtest.h>

#include <chrono>

#include "smu/SmuBench.h"

namespace galvo::smutest {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

struct Running {
  SmuBench bench;
  std::unique_ptr<SmuInstrument> smu;
  TRunPlan plan = Plan(0.02, 5, false);

  explicit Running(int answered) {
    for (int i = 0; i < answered; ++i) bench.script->Reply(":READ?", ReadingText(1.0, 0.02 * i, 0));
    smu = bench.Make();
    EXPECT_EQ(smu->ClaimAllModules("t").timer, 1);
    PrepareCurrent(*smu, 1e-3);
    EXPECT_TRUE(smu->StartRun(plan)) << smu->Problem();
  }
};

TEST(SmuFailures, ATimeOutMidRunFailsAndQuotesTheQuery) {
  Running run(2);
  const auto started = std::chrono::steady_clock::now();
  const RunResult result = TakePoints(*run.smu, run.plan, 20.0);
  EXPECT_EQ(result.last, ReadingStep::Failed);
  EXPECT_EQ(result.readings.size(), 2u);
  EXPECT_LT(SecondsSince(started), 10.0) << "a reply that never comes is a failure, not a hang";
  const std::string problem = run.smu->Problem();
  EXPECT_NE(problem.find("The 2400 at tcp:192.0.2.7:5025: no reply to :READ? within"), std::string::npos) << problem;
  // The link is given up: later calls return at once and send nothing.
  const std::size_t sent = run.bench.script->log.size();
  TInstrumentReading r;
  const auto failing = std::chrono::steady_clock::now();
  EXPECT_EQ(run.smu->NextReading(run.smu->RunElapsed() + 5.0, r), ReadingStep::Failed);
  EXPECT_LT(SecondsSince(failing), 1.0);
  EXPECT_EQ(run.bench.script->log.size(), sent);
  // Except that the end of the run stops the current on a fresh link.
  EXPECT_EQ(run.smu->EndRun(), "");
  EXPECT_EQ(run.bench.script->opened, 2);
  EXPECT_NE(run.bench.script->Find(":OUTP OFF", false, static_cast<int>(sent)), -1);
  EXPECT_EQ(run.bench.script->closed, 2);
  run.smu->DacSetOutput(0.0);
  run.smu->VornReset();
  EXPECT_FALSE(run.smu->OutputOn());
  // The next claim reconnects and sets the known state again.
  EXPECT_TRUE(run.smu->VornIsReady());
  EXPECT_EQ(run.bench.script->opened, 3);
  EXPECT_EQ(run.smu->ClaimAllModules("t").timer, 0) << "still held by this program's own claim";
}

TEST(SmuFailures, ALostLinkFailsTheRunAndSaysWhy) {
  Running run(5);
  run.bench.script->loseOn = ":READ?";
  run.bench.script->loseOnCount = 3;
  const RunResult result = TakePoints(*run.smu, run.plan, 20.0);
  EXPECT_EQ(result.last, ReadingStep::Failed);
  EXPECT_EQ(result.readings.size(), 2u);
  EXPECT_NE(run.smu->Problem().find("the link was lost: connection reset by peer"), std::string::npos)
      << run.smu->Problem();
  TInstrumentReading r;
  EXPECT_EQ(run.smu->NextReading(run.smu->RunElapsed() + 5.0, r), ReadingStep::Failed);
  const std::size_t sent = run.bench.script->log.size();
  EXPECT_EQ(run.smu->EndRun(), "");
  EXPECT_EQ(run.bench.script->opened, 2);
  EXPECT_NE(run.bench.script->Find(":OUTP OFF", false, static_cast<int>(sent)), -1) << "stopped on a fresh link";
  EXPECT_TRUE(run.smu->OutputSwitchedOff());
  EXPECT_TRUE(run.smu->AdcIsReady()) << "a lost link is opened again at once";
  EXPECT_EQ(run.bench.script->opened, 3);
}

// A cable pulled for good: the fresh link cannot be opened either, and the
// driver says it could not switch the output off instead of claiming it did.
TEST(SmuFailures, AnInstrumentGoneForGoodIsNotSaidToBeOff) {
  Running run(5);
  run.bench.script->loseOn = ":READ?";
  run.bench.script->loseOnCount = 3;
  TakePoints(*run.smu, run.plan, 20.0);
  run.bench.script->refuseOpen = true;
  run.smu->EndRun();
  EXPECT_FALSE(run.smu->OutputSwitchedOff());
  EXPECT_EQ(run.bench.script->opened, 1);
}

TEST(SmuFailures, AnInstrumentErrorAtTheEndIsQuoted) {
  Running run(6);
  const RunResult result = TakePoints(*run.smu, run.plan);
  ASSERT_EQ(result.readings.size(), 6u) << run.smu->Problem();
  run.bench.script->errors = {"-222,\"Parameter data out of range\"", "+803,\"Not permitted with output off\""};
  EXPECT_EQ(run.smu->EndRun(), "-222,\"Parameter data out of range\"; +803,\"Not permitted with output off\"");
  EXPECT_NE(run.bench.script->Find(":OUTP OFF", false, run.bench.script->Find(":ABOR")), -1);
}

TEST(SmuFailures, ARefusedRunSettingIsQuotedAndNothingStarts) {
  SmuBench bench;
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  bench.script->errors = {"-222,\"Parameter data out of range\""};
  EXPECT_FALSE(smu->StartRun(Plan(2e-3, 10, true)));
  EXPECT_NE(smu->Problem().find("-222,\"Parameter data out of range\""), std::string::npos) << smu->Problem();
  EXPECT_EQ(bench.script->Find(":INIT"), -1) << "the trigger goes only after the queue was clean";
  smu->EndRun();
  EXPECT_EQ(bench.script->log.back(), ":SYST:ERR?");
  EXPECT_NE(bench.script->Find(":OUTP OFF", false, bench.script->Find(":ABOR")), -1);
}

TEST(SmuFailures, ADamagedReplyFailsTheRun) {
  SmuBench bench;
  bench.script->Reply(":READ?", ReadingText(1.0, 0.0, 0));
  bench.script->Reply(":READ?", "+1.0E+00,+2.0E-0");
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  const TRunPlan plan = Plan(0.02, 3, false);
  ASSERT_TRUE(smu->StartRun(plan));
  const RunResult result = TakePoints(*smu, plan);
  EXPECT_EQ(result.last, ReadingStep::Failed);
  EXPECT_EQ(result.readings.size(), 1u);
  EXPECT_NE(smu->Problem().find("a damaged reply to :READ?"), std::string::npos) << smu->Problem();
}

TEST(SmuFailures, ABufferShortOfReadingsFailsAfterTheOnesItHeld) {
  SmuBench bench;
  bench.script->Reply(":TRAC:DATA?", ReadingText(1.0, 0.0, 0) + "," + ReadingText(2.0, 0.002, 0));
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  const TRunPlan plan = Plan(2e-3, 3, true);
  ASSERT_TRUE(smu->StartRun(plan));
  const RunResult result = TakePoints(*smu, plan);
  EXPECT_EQ(result.readings.size(), 2u);
  EXPECT_EQ(result.last, ReadingStep::Failed);
  EXPECT_NE(smu->Problem().find("its buffer held 2 of the run's 4 readings"), std::string::npos) << smu->Problem();
}

TEST(SmuFailures, ReadinessRetriesAtMostEveryTwoSeconds) {
  SmuBench bench;
  bench.script->refuseOpen = true;
  auto smu = bench.Make();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(smu->AdcIsReady());
  EXPECT_NE(smu->Problem().find("connection refused"), std::string::npos) << smu->Problem();
  bench.script->refuseOpen = false;
  EXPECT_FALSE(smu->VornIsReady());
  if (SecondsSince(started) < 1.5) {
    EXPECT_EQ(bench.script->opened, 0) << "asked again within 2 s";
  }
  EXPECT_EQ(smu->ClaimAllModules("t").timer, 0);
}

struct SettingsCase {
  const char* name;
  const char* conf;
  const char* idn;
  const char* problem;  // a part of Problem(); "" when ready
};

TEST(SmuFailures, SettingsThatCannotBeUsedSayWhereTheyAre) {
  const SettingsCase cases[] = {
      {"defaults", "", "KEITHLEY INSTRUMENTS INC.,MODEL 2400,1,C30", ""},
      {"a compliance that is no number", "smu.compliance_v = ten\n", "KEITHLEY INSTRUMENTS INC.,MODEL 2400,1,C30",
       "galvotrace.conf:3: smu.compliance_v \"ten\""},
      {"a compliance beyond the model", "smu.compliance_v = 50\n", "KEITHLEY INSTRUMENTS INC.,MODEL 2401,1,C30",
       "galvotrace.conf:3: smu.compliance_v"},
      {"an unknown dialect", "smu.dialect = 2600\n", "KEITHLEY INSTRUMENTS INC.,MODEL 2400,1,C30",
       "galvotrace.conf:3: smu.dialect \"2600\""},
      {"an instrument no dialect fits", "", "ACME,DMM 7,1,1", "answered *IDN? with \"ACME,DMM 7,1,1\""},
      {"the dialect named for it", "smu.dialect = 2400\n", "ACME,DMM 7,1,1", ""},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmuBench bench;
    bench.script->idn = c.idn;
    auto smu = bench.Make(c.conf);
    const bool ready = smu->AdcIsReady();
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(ready) << smu->Problem();
    } else {
      EXPECT_FALSE(ready);
      EXPECT_NE(smu->Problem().find(c.problem), std::string::npos) << smu->Problem();
    }
  }
}

TEST(SmuFailures, NoAddressMeansNotReadyAndNoLink) {
  test::ScratchDirectory dir;
  auto script = std::make_shared<Script>();
  SmuInstrumentOptions o;
  o.settings = ReadSmuSettings(TProgramConf::Parse("instrument = smu\n"));
  o.opener = OpenerFor(script);
  o.ownerDirectory = dir.path() / "owners";
  SmuInstrument smu(std::move(o));
  EXPECT_FALSE(smu.TimersIsReady());
  EXPECT_NE(smu.Problem().find("smu.address"), std::string::npos);
  EXPECT_EQ(smu.ClaimAllModules("t").timer, 0);
  smu.DacSetOutput(0.5);
  smu.VornEnable();
  smu.VornMeasureMode();
  smu.AdcStartConversion();
  EXPECT_EQ(smu.AdcReadVolts(), 0.0);
  EXPECT_EQ(script->opened, 0);
}

}  // namespace
}  // namespace galvo::smutest
