// The converter's JSON tells the transition of a chronopotentiogram, and
// null with the reason for a curve without one; the CSV carries the same.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ConvertTestSupport.h"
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

}  // namespace
}  // namespace galvo::test
