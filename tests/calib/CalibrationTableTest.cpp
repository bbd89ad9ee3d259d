#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calib/CalibrationTable.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;
using test::PatternBytes;
using test::ReadBytes;
using test::ScratchDirectory;
using test::WriteBytes;

constexpr std::size_t kSize = TCalibrationTable::kSize;

std::vector<std::uint8_t> TableBytes(const TCalibrationTable& t) {
  std::vector<std::uint8_t> b(kSize);
  t.WriteTo(std::span<std::uint8_t, kSize>(b.data(), kSize));
  return b;
}

Real48 R(Extended x) { return *Real48::FromValue(x); }

TEST(CalibrationTable, NeutralBytes) {
  const auto b = TableBytes(TCalibrationTable::Neutral());
  for (std::size_t group = 0; group < 8; ++group) {
    const bool gains = group % 2 == 1;  // offsets and gains alternate
    for (std::size_t k = 0; k < 8; ++k) {
      const std::size_t at = 48 * group + 6 * k;
      const std::vector<std::uint8_t> want =
          gains ? std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0} : std::vector<std::uint8_t>(6, 0);
      EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + at, b.begin() + at + 6), want)
          << "group " << group << " entry " << k;
    }
  }
}

// The groups lie where the file has them: entry k of a group 6 k bytes in.
TEST(CalibrationTable, ApplyingEntriesByRange) {
  TCalibrationTable t = TCalibrationTable::Neutral();
  t.PotentialOffset[3] = R(0.125L);
  t.PotentialGain[3] = R(2.0L);
  t.CurrentOffset[7] = R(-0.5L);
  t.CurrentGain[7] = R(0.75L);
  const auto b = TableBytes(t);
  EXPECT_EQ(Real48::FromBytes(&b[192 + 18]), R(0.125L));
  EXPECT_EQ(Real48::FromBytes(&b[240 + 18]), R(2.0L));
  EXPECT_EQ(Real48::FromBytes(&b[288 + 42]), R(-0.5L));
  EXPECT_EQ(Real48::FromBytes(&b[336 + 42]), R(0.75L));

  struct Case {
    const char* what;
    Real48 got;
    Extended want;
  };
  const Case cases[] = {
      {"potential, corrected range", CalibratedPotential(t, 1.125L, 3), 2.0L},
      {"potential, other range", CalibratedPotential(t, 1.125L, 2), 1.125L},
      {"setpoint, corrected range", CurrentSetpoint(t, 1.0L, 7), 1.125L},
      {"setpoint, neutral range", CurrentSetpoint(t, 0.1L, 0), 0.1L},
      {"neutral zero current", CurrentSetpoint(t, 0.0L, 0), 0.0L},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, R(c.want)) << c.what;
}

// A range the driver reports but the table has no room for reads nothing
// outside the table and leaves the value uncorrected.
TEST(CalibrationTable, RangeOutsideTheTableIsNotCorrected) {
  TCalibrationTable t;
  for (auto* group : {&t.ReservedOffsetsA, &t.ReservedGainsA, &t.ReservedOffsetsB, &t.ReservedGainsB,
                      &t.PotentialOffset, &t.PotentialGain, &t.CurrentOffset, &t.CurrentGain})
    group->fill(R(3.0L));
  for (int range : {-1, 8, 9, 1000}) {
    EXPECT_EQ(CalibratedPotential(t, 0.25L, range), R(0.25L)) << range;
    EXPECT_EQ(CurrentSetpoint(t, 0.5L, range), R(0.5L)) << range;
  }
}

TEST(CalibrationTable, ResultsBeyondReal48Saturate) {
  TCalibrationTable t = TCalibrationTable::Neutral();
  t.PotentialGain[1] = R(1e30L);
  t.CurrentGain[1] = R(-1e30L);
  EXPECT_EQ(CalibratedPotential(t, 1e30L, 1), Real48::FromValueSaturating(kReal48Limit));
  EXPECT_EQ(CurrentSetpoint(t, 1e30L, 1), Real48::FromValueSaturating(-kReal48Limit));
  EXPECT_GT(CalibratedPotential(t, 1e30L, 1).Value(), 1e38L);
}

TEST(CalibrationFile, AbsentFileGivesNeutralValuesSilently) {
  ScratchDirectory dir;
  fs::create_directory(dir / "elsewhere");
  WriteBytes(dir / "elsewhere" / "vorn.cal", PatternBytes(kSize, 2));  // only the given directory counts
  const TCalibrationLoad load = LoadCalibrationTable(dir.path());
  EXPECT_FALSE(load.fromFile);
  EXPECT_EQ(load.table, TCalibrationTable::Neutral());
  EXPECT_EQ(load.problem, "");
  EXPECT_TRUE(load.error.ok());
  EXPECT_EQ(dir.Names(), std::set<std::string>{"elsewhere"});
}

// Reserved groups included, what was read is what is written; a longer file
// is read for its first record and becomes exactly one record.
TEST(CalibrationFile, LoadThenSaveGivesTheSameBytes) {
  for (std::size_t extra : {std::size_t{0}, std::size_t{100}}) {
    SCOPED_TRACE("bytes beyond the record: " + std::to_string(extra));
    ScratchDirectory dir;
    const auto stored = PatternBytes(kSize, 5);
    auto file = stored;
    file.resize(kSize + extra, 0x81);
    WriteBytes(dir / "vorn.cal", file);

    const TCalibrationLoad load = LoadCalibrationTable(dir.path());
    ASSERT_TRUE(load.fromFile);
    EXPECT_EQ(load.problem, "");
    EXPECT_EQ(TableBytes(load.table), stored);
    ASSERT_TRUE(SaveCalibrationTable(dir.path(), load.table).ok());
    EXPECT_EQ(ReadBytes(dir / "vorn.cal"), stored);
  }
}

TEST(CalibrationFile, SaveCreatesTheFileAndItLoadsBack) {
  ScratchDirectory dir;
  TCalibrationTable t = TCalibrationTable::Neutral();
  t.CurrentGain[2] = R(1.0625L);
  ASSERT_TRUE(SaveCalibrationTable(dir.path(), t).ok());
  EXPECT_EQ(ReadBytes(dir / "vorn.cal"), TableBytes(t));
  EXPECT_EQ(LoadCalibrationTable(dir.path()).table, t);
}

TEST(CalibrationFile, UnusableFileGivesNeutralValuesAndIsReported) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int errorCode;
    const char* problem;
  };
  const Case cases[] = {
      {"short", [](const fs::path& f) { WriteBytes(f, PatternBytes(kSize - 1, 4)); }, 0,
       "shorter than 384 bytes (383 bytes)"},
      {"read error", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }, EIO, "could not be read"},
      {"directory", [](const fs::path& f) { fs::create_directory(f); }, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const fs::path file = dir / "vorn.cal";
    c.make(file);
    const bool regular = fs::is_regular_file(fs::symlink_status(file));
    const auto before = regular ? ReadBytes(file) : std::vector<std::uint8_t>{};

    const TCalibrationLoad load = LoadCalibrationTable(dir.path());
    EXPECT_FALSE(load.fromFile);
    EXPECT_EQ(load.table, TCalibrationTable::Neutral());
    EXPECT_EQ(load.error.code, c.errorCode);
    if (*c.problem == '\0') {
      EXPECT_EQ(load.problem, "");
    } else {
      EXPECT_NE(load.problem.find(c.problem), std::string::npos) << load.problem;
      EXPECT_NE(load.problem.find(file.string()), std::string::npos) << load.problem;
    }
    if (regular) {
      EXPECT_EQ(ReadBytes(file), before);
    }
  }
}

TEST(CalibrationFile, SaveFailureReturnsTheSystemError) {
  ScratchDirectory dir;
  const TIoStatus missing = SaveCalibrationTable(dir / "gone", TCalibrationTable::Neutral());
  EXPECT_EQ(missing.code, ENOENT);
  EXPECT_NE(missing.text.find("vorn.cal"), std::string::npos) << missing.text;
  fs::create_symlink("/dev/full", dir / "vorn.cal");
  EXPECT_EQ(SaveCalibrationTable(dir.path(), TCalibrationTable::Neutral()).code, ENOSPC);
}

// Started in a shared directory where another user planted vorn.cal as a
// link to one of this user's files: the save is refused, the file kept.
TEST(CalibrationFile, AnotherUsersLinkInASharedDirectoryIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ScratchDirectory dir;
  const fs::path shared = dir / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::vector<std::uint8_t> mine = PatternBytes(100, 3);
  WriteBytes(dir / "victim", mine);
  fs::create_symlink(dir / "victim", shared / "vorn.cal");
  ASSERT_EQ(::lchown((shared / "vorn.cal").c_str(), 65534, 65534), 0);
  const TIoStatus s = SaveCalibrationTable(shared, TCalibrationTable::Neutral());
  EXPECT_EQ(s.code, EACCES);
  EXPECT_NE(s.text.find("vorn.cal: not followed: a link of another user"), std::string::npos) << s.text;
  EXPECT_EQ(ReadBytes(dir / "victim"), mine);
}

}  // namespace
}  // namespace galvo
