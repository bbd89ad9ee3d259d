// The simulator's external voltmeter: the true potential across the load in
// a one-line status file, replaced as the output changes; a file it cannot
// write is told once and never left showing an old reading.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "drivers/sim/Voltmeter.h"
#include "SimTestSupport.h"

namespace galvo {
namespace {

using simtest::SimBench;

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Voltmeter, ShowsMillivoltsWithFourDecimals) {
  EXPECT_EQ(VoltmeterDisplay(0.8001234), "800.1234 mV");
  EXPECT_EQ(VoltmeterDisplay(1.6), "1600.0000 mV");
  EXPECT_EQ(VoltmeterDisplay(-0.00005), "-0.0500 mV");
  EXPECT_EQ(VoltmeterDisplay(0.0), "0.0000 mV");
}

// With the instrument's errors on, the voltmeter shows what flows through
// the resistor, not what the converter reads.
TEST(Voltmeter, ShowsTheTruePotentialAcrossTheResistor) {
  SimBench bench{"load = resistor\nresistor = 10000\nnoise = 0\n"};
  auto sim = bench.Make();
  const std::filesystem::path file = bench.owners / "voltmeter";
  simtest::StartCurrent(*sim, 80e-6, 2.0);
  const double across = 10000 * sim->FlowingCurrent();
  EXPECT_EQ(Contents(file), VoltmeterDisplay(across) + "\n");
  EXPECT_GT(std::fabs(across - 0.8), 1e-4) << "the current source's own error";
  EXPECT_GT(std::fabs(simtest::Reading(*sim) - across), 1e-5) << "the converter's errors";
  sim->VornZeroMode();
  EXPECT_EQ(Contents(file), "0.0000 mV\n") << "no current in zero mode";
}

TEST(Voltmeter, AFileItCannotWriteIsToldOnceAndLeftAbsent) {
  SimBench bench{simtest::kIdeal};
  const std::filesystem::path file = bench.dir.path() / "missing" / "voltmeter";
  Voltmeter voltmeter(file);
  ::testing::internal::CaptureStderr();
  voltmeter.Show(0.5);
  voltmeter.Show(0.6);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told.find("voltmeter cannot show its reading"), told.rfind("voltmeter cannot show its reading"));
  EXPECT_NE(told.find(file.string()), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::create_directory(file.parent_path());
  voltmeter.Show(0.7);
  EXPECT_EQ(Contents(file), "700.0000 mV\n");
  EXPECT_EQ(std::filesystem::directory_iterator(file.parent_path())->path(), file) << "no temporary file left";
}

}  // namespace
}  // namespace galvo
