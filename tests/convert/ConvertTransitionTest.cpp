// The converter's JSON tells the transition of a chronopotentiogram, and
// null with the reason for a curve without one; the CSV carries the same.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "data/ExperimentFile.h"
#include "data/RunProgramme.h"
#include "drivers/sim/ElectrochemicalCell.h"
#include "support/ScratchDirectory.h"

namespace galvo::test {
namespace {

// The number after `key` in the JSON text.
double JsonNumber(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << key;
    return NAN;
  }
  return std::stod(json.substr(at + key.size() + 4));
}

TEST(ConvertTransition, TheJsonOfAChronopotentiogramTellsTauAndTheMethod) {
  // The simulated cell's default run: 1 uA for 100 s, every 10 ms.
  ElectrochemicalCell cell(CellParameters{}, 0.0);
  cell.SetCurrent(0.0, 1e-6);
  TDataPointList points;
  for (int k = 0; k <= 10000; ++k) points.Append(Point(k * 0.01L, cell.Voltage(k * 0.01)));
  ScratchDirectory dir;
  SaveDataFile(dir / "cp.gvt", points);
  SaveDataFile(dir / "line.gvt", RunPoints(11));
  const ConvertRun cp = RunConvert({"--to", "json", (dir / "cp.gvt").string(), "-"});
  ASSERT_EQ(cp.status, 0) << cp.err;
  const double tau = JsonNumber(cp.out, "tau_s");
  // Sand's tau of the default cell is 58.48 s.
  EXPECT_NEAR(tau / 58.475, 1.0, 0.02);
  EXPECT_NEAR(JsonNumber(cp.out, "e_quarter_v"), 0.2, 0.01);
  // The record's "1 uA" as its 6-byte real, times tau^1/2.
  EXPECT_NEAR(JsonNumber(cp.out, "i_sqrt_tau_a_s05"), 1e-6 * std::sqrt(tau), 1e-16);
  EXPECT_NE(cp.out.find("\"method\": \"least-squares wave fit\"}"), std::string::npos);
  // All of them: the one transition again, from the first point, with its step.
  const std::size_t all = cp.out.find("\n  \"transitions\": [\n    {\"step\": 1, \"start_s\": 0, \"tau_s\": ");
  ASSERT_NE(all, std::string::npos) << cp.out;
  EXPECT_EQ(JsonNumber(cp.out.substr(all), "tau_s"), tau);
  EXPECT_EQ(cp.out.find("transition_reason"), std::string::npos);
  const ConvertRun csv = RunConvert({"--to", "csv", (dir / "cp.gvt").string(), "-"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.out.find("\n# transition_1_tau_s,"), std::string::npos) << csv.out.substr(0, 800);
  EXPECT_NE(csv.out.find("\n# transition_method,least-squares wave fit\ntime_s,potential_V\n"), std::string::npos);

  const ConvertRun line = RunConvert({"--to", "json", (dir / "line.gvt").string(), "-"});
  ASSERT_EQ(line.status, 0) << line.err;
  EXPECT_NE(line.out.find("\n  \"transition\": null,\n  \"transitions\": [],\n  \"transition_reason\": \"too few "
                          "points\",\n"),
            std::string::npos)
      << line.out;
}

// A file that keeps its run's steps is analysed step by step: tau counted
// from the step's start, i tau^1/2 with the step's own current, and after a
// reversal the reverse transition with its ratio to the forward time.
TEST(ConvertTransition, AProgrammeFileIsAnalysedStepByStep) {
  constexpr double kAmperes = 1e-6;
  struct Case {
    const char* name;
    double reversalS;  // the forward step's end; 0: none
    int step;          // the step of the first transition, from 1
    double startS;
  };
  const Case cases[] = {{"rest 5 s; step 1 uA", 0, 2, 5}, {"rest 5 s; step 1 uA for 40 s; step -1 uA", 45, 3, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElectrochemicalCell cell(CellParameters{}, 0.0);
    TDataPointList points;
    for (int k = 0; k <= 1000; ++k) {
      const double t = k * 0.1;
      // Each reading before the current changes at its time, as a run takes it.
      points.Append(Point(k * 0.1L, cell.Voltage(t)));
      if (k == 50) cell.SetCurrent(t, kAmperes);
      if (c.reversalS > 0 && k == static_cast<int>(c.reversalS * 10)) cell.SetCurrent(t, -kAmperes);
    }
    TRunProgramme programme;
    programme.text = c.name;
    const Real48 on = *Real48::FromValue(kAmperes);
    const Real48 back = *Real48::FromValue(-kAmperes);
    programme.steps = {{0, StepKind::Rest, StepEnd::Duration, Real48(), Real48(), 0},
                       {50, StepKind::Step, c.reversalS > 0 ? StepEnd::Duration : StepEnd::TimeAxis, on, on, 0}};
    if (c.reversalS > 0)
      programme.steps.push_back(
          {static_cast<std::uint16_t>(c.reversalS * 10), StepKind::Step, StepEnd::TimeAxis, back, back, 0});
    ScratchDirectory dir;
    const std::vector<std::uint8_t> bytes = EncodeExperiment(points, TMeasurementRecord::Default(), programme);
    std::ofstream(dir / "run.gvt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const ConvertRun run = RunConvert({"--to", "json", (dir / "run.gvt").string(), "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t all = run.out.find("\n  \"transitions\": [\n    {\"step\": ");
    ASSERT_NE(all, std::string::npos) << run.out.substr(0, 2000);
    const std::string first = run.out.substr(all);
    EXPECT_EQ(JsonNumber(first, "step"), c.step);
    EXPECT_NEAR(JsonNumber(first, "start_s"), c.startS, 1e-9);
    const double tau = JsonNumber(first, "tau_s");
    const std::string tail = first.substr(0, first.find('}'));
    if (c.reversalS > 0) {
      EXPECT_NEAR(JsonNumber(first, "reverse_ratio") * 3, 1, 0.05);
      EXPECT_NEAR(JsonNumber(first, "reverse_ratio"), tau / 40, 1e-9);
      EXPECT_NE(tail.find("\"i_sqrt_tau_a_s05\": null"), std::string::npos) << tail;
    } else {
      EXPECT_NEAR(tau / 58.475, 1.0, 0.02);
      EXPECT_NEAR(JsonNumber(first, "i_sqrt_tau_a_s05"), kAmperes * std::sqrt(tau), 1e-12);
      EXPECT_NE(tail.find("\"reverse_ratio\": null"), std::string::npos) << tail;
    }
  }
}

}  // namespace
}  // namespace galvo::test
