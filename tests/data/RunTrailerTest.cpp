// The run's programme after a data file's points and in a journal's
// header: read back as written, a file without a programme or a limit
// exactly as it always was, and a damaged trailer refused alone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/ExperimentFile.h"
#include "data/JournalFile.h"
#include "data/RunTrailer.h"

namespace galvo {
namespace {

Real48 R(Extended v) { return *Real48::FromValue(v); }

TRunProgramme Programme() {
  TRunProgramme p;
  p.text = "rest 1 s; step 2 uA for 4 s until 0.5 V; ramp 1 uA to -1 uA over 2 s";
  p.limitBelow = R(-0.8L);
  p.steps = {{0, StepKind::Rest, StepEnd::Duration, Real48{}, Real48{}, 0},
             {10, StepKind::Step, StepEnd::Potential, R(2e-6L), R(2e-6L), 0},
             {33, StepKind::Ramp, StepEnd::Escape, R(1e-6L), R(-1e-6L), 20}};
  return p;
}

TDataPointList Points(std::size_t n) {
  TDataPointList list;
  for (std::size_t i = 0; i < n; ++i)
    list.Append({R(static_cast<Extended>(i) * 0.1L), R(0.01L * static_cast<Extended>(i))});
  return list;
}

TEST(RunTrailer, ADataFileKeepsItsProgrammeAfterAnUnchangedList) {
  const TDataPointList points = Points(40);
  const TMeasurementRecord record;
  const std::vector<std::uint8_t> plain = EncodeExperiment(points, record);
  EXPECT_EQ(plain.size(), ExperimentFileSize(40)) << "no programme, no limit: no trailer";
  const std::vector<std::uint8_t> kept = EncodeExperiment(points, record, Programme());
  ASSERT_GT(kept.size(), plain.size());
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), kept.begin())) << "the list byte for byte as before";
  EXPECT_EQ(std::string(kept.begin() + static_cast<std::ptrdiff_t>(plain.size()),
                        kept.begin() + static_cast<std::ptrdiff_t>(plain.size()) + 8),
            "GVTPROG1");

  const TExperimentDecode d = DecodeExperiment(kept);
  ASSERT_TRUE(d.ok) << d.problem;
  EXPECT_EQ(d.programme, Programme());
  EXPECT_EQ(d.trailerProblem, "");
  EXPECT_EQ(d.points.size(), 40u);

  // A limit alone is kept too: it says how the run could end.
  TRunProgramme limited;
  limited.limitAbove = R(0.25L);
  limited.steps = {{0, StepKind::Step, StepEnd::Limit, R(1e-6L), R(1e-6L), 0}};
  EXPECT_EQ(DecodeExperiment(EncodeExperiment(points, record, limited)).programme, limited);
}

TEST(RunTrailer, ADamagedTrailerIsToldAndLeavesPointsAndRecordAsRead) {
  const TDataPointList points = Points(40);
  constexpr std::size_t at = ExperimentFileSize(40);
  // Re-signs the trailer after a change, so that only its contents are wrong.
  const auto resign = [](std::vector<std::uint8_t>& b) {
    const std::uint32_t crc = Crc32(std::span<const std::uint8_t>(b.data() + at, b.size() - at - 4));
    for (int i = 0; i < 4; ++i)
      b[b.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* problem;
  };
  const Case cases[] = {
      {"a flipped bit in the text", [at](auto& b) { b[at + 20] ^= 0x04; }, "its check sum does not match"},
      {"cut short", [](auto& b) { b.resize(b.size() - 3); }, "it is cut short"},
      {"a huge length", [at](auto& b) { b[at + 11] = 0x7F; }, "it claims"},
      {"steps out of order",
       [&](auto& b) {
         b[b.size() - 4 - 18] = 5;  // the ramp begins before the step before it
         resign(b);
       },
       "step 3 does not follow the step before"},
      {"an end of no kind",
       [&](auto& b) {
         b[b.size() - 4 - 18 + 3] = 9;
         resign(b);
       },
       "step 3 is of no known kind or end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = EncodeExperiment(points, TMeasurementRecord{}, Programme());
    c.damage(bytes);
    const TExperimentDecode d = DecodeExperiment(bytes);
    ASSERT_TRUE(d.ok) << d.problem;
    EXPECT_EQ(d.points.size(), 40u);
    EXPECT_EQ(d.programme, TRunProgramme{});
    EXPECT_NE(d.trailerProblem.find(c.problem), std::string::npos) << d.trailerProblem;
    EXPECT_NE(d.trailerProblem.find("is not used; the points and the record are read"), std::string::npos);
  }
  // Other bytes after the list are padding, as they always were: no notice.
  std::vector<std::uint8_t> padded = EncodeExperiment(points, TMeasurementRecord{});
  padded.resize(padded.size() + 128, 0x1A);
  const TExperimentDecode d = DecodeExperiment(padded);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.trailerProblem, "");
}

TEST(RunTrailer, AJournalOfARunWithAProgrammeIsTheSecondVersionAndTheFirstIsStillRead) {
  const TProcessIdentity writer{"labpc", "7d966d0c-8124-4610-a14a-e554b562dbc2", 4242, 1};
  const TMeasurementRecord record;
  const auto journal = [&](const TRunProgramme& programme) {
    std::vector<std::uint8_t> bytes = EncodeJournalHeader(writer, record, programme);
    for (std::size_t i = 0; i < 3; ++i) {
      JournalPointBytes p;
      EncodeJournalPoint(i, {R(static_cast<Extended>(i)), R(0.5L)}, p.data());
      bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
  };
  const std::vector<std::uint8_t> first = journal(TRunProgramme{});
  EXPECT_EQ(std::string(first.begin(), first.begin() + 8), "GVTJRNL1");
  EXPECT_EQ(first.size(), JournalPointOffset(3));

  const std::vector<std::uint8_t> second = journal(Programme());
  EXPECT_EQ(std::string(second.begin(), second.begin() + 8), "GVTJRNL2");
  const TJournalDecode d = DecodeJournal(second);
  ASSERT_TRUE(d.ok) << d.problem;
  EXPECT_EQ(d.programme, Programme());
  EXPECT_EQ(d.points.size(), 3u);
  EXPECT_FALSE(d.damagedTail);
  EXPECT_EQ(d.writer, writer);

  // Its header's check sum covers the programme.
  std::vector<std::uint8_t> damaged = second;
  damaged[d.headerSize - 1] ^= 1;
  EXPECT_FALSE(DecodeJournal(damaged).ok);
  const TJournalDecode old = DecodeJournal(first);
  ASSERT_TRUE(old.ok);
  EXPECT_EQ(old.programme, TRunProgramme{});
  EXPECT_EQ(old.points.size(), 3u);
}

}  // namespace
}  // namespace galvo
