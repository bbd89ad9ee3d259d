// The simulator's external voltmeter: the true potential across the load in
// a one-line status file, replaced as the output changes; a file it cannot
// write is told once and never left showing an old reading.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

#include "SimTestSupport.h"
#include "drivers/sim/Voltmeter.h"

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

// Another user who made the directory (as in the shared temporary directory
// when XDG_RUNTIME_DIR is unset), or one everyone may write to, may have
// planted "voltmeter.new" as a link to one of this user's files: nothing is
// written there, and the reason is told. In a private directory a name
// already there is replaced, never written through.
TEST(Voltmeter, WritesOnlyIntoAPrivateDirectoryAndThroughNoLink) {
  SimBench bench{simtest::kIdeal};
  const std::filesystem::path victim = bench.dir.path() / "victim";
  std::ofstream(victim) << "precious\n";
  struct Case {
    const char* name;
    mode_t mode;
    bool othersOwn;  // chowned to nobody (needs root)
    bool linked;     // the directory is a link to a private one
    bool written;
  };
  const Case cases[] = {
      {"another user's directory", 0755, true, false, false},
      {"a directory everyone may write to", 01777, false, false, false},
      {"a directory the group may write to", 0770, false, false, false},
      {"a link to a private directory", 0700, false, true, false},
      {"a private directory", 0700, false, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.othersOwn && ::geteuid() != 0) continue;
    const std::filesystem::path real = bench.dir.path() / ("real" + std::to_string(++n));
    std::filesystem::create_directory(real);
    ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
    std::filesystem::create_symlink(victim, real / "voltmeter.new");
    if (c.othersOwn) {
      ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);
    }
    std::filesystem::path directory = real;
    if (c.linked) {
      directory = bench.dir.path() / ("link" + std::to_string(n));
      std::filesystem::create_symlink(real, directory);
    }
    Voltmeter voltmeter(directory / "voltmeter");
    ::testing::internal::CaptureStderr();
    voltmeter.Show(0.5);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Contents(victim), "precious\n");
    if (c.written) {
      EXPECT_EQ(told, "");
      EXPECT_EQ(Contents(real / "voltmeter"), "500.0000 mV\n");
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(real / "voltmeter.new")));
    } else {
      EXPECT_EQ(told, "galvotrace simulator: the voltmeter cannot show its reading in " +
                          (directory / "voltmeter").string() + ": " + directory.string() +
                          ": not a private directory of this user\n");
      EXPECT_FALSE(std::filesystem::exists(real / "voltmeter"));
      EXPECT_TRUE(std::filesystem::is_symlink(real / "voltmeter.new"));
    }
  }
}

}  // namespace
}  // namespace galvo
