#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/DataFileScratch.h"
#include "data/ExperimentFile.h"

namespace galvo {
namespace {

using galvo::testing::DataScratch;
using galvo::testing::FileSizeLimit;
using galvo::testing::ReadBytes;
using galvo::testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;
using RecordBytes = std::array<std::uint8_t, TMeasurementRecord::kSize>;

RecordBytes BytesOf(const TMeasurementRecord& r) {
  RecordBytes b{};
  r.WriteTo(b);
  return b;
}

TDataPoint Point(Extended time, Extended potential) {
  return {*Real48::FromValue(time), *Real48::FromValue(potential)};
}

// Every text ends early with junk after its NUL, and the period is no round
// number: a reader that rebuilt the record from its texts would lose bytes.
TMeasurementRecord JunkRecord() {
  RecordBytes b{};
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((i * 131 + 7) % 251 + 1);
  auto text = [&](std::size_t offset, const char* s) { std::memcpy(b.data() + offset, s, std::strlen(s) + 1); };
  text(0, "0");
  text(21, "100 s");
  text(42, "-1");
  text(63, "1 V");
  text(84, "1 uA");
  text(111, "1996.05.07");
  text(175, "9:05:03");
  text(239, "cell 4, Zn/ZnSO4");
  text(303, "");
  text(687, "last line");
  return TMeasurementRecord::ReadFrom(b);
}

// Points whose bytes are any bytes at all: every Real48 pattern is a value
// and must come back unchanged.
void FillWithPatterns(TDataPointList& list, std::size_t n) {
  std::mt19937 random(12345);
  for (std::size_t i = 0; i < n; ++i) {
    std::array<std::uint8_t, 12> b{};
    for (auto& x : b) x = static_cast<std::uint8_t>(random());
    list.Append({Real48::FromBytes(b.data()), Real48::FromBytes(b.data() + 6)});
  }
}

std::uint16_t WordAt(const Bytes& b, std::size_t offset) {
  return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

void SetWord(Bytes& b, std::size_t offset, std::uint16_t value) {
  b[offset] = static_cast<std::uint8_t>(value & 0xFF);
  b[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

Bytes ThreePointFile() {
  TDataPointList list;
  list.Append(Point(0.0L, 0.5L));
  list.Append(Point(0.01L, -0.25L));
  list.Append(Point(0.02L, 1.0L));
  return EncodeExperiment(list, TMeasurementRecord::Default());
}

TEST(ExperimentFile, EmptyListIsTheHeadAndTheHeaderAlone) {
  TDataPointList list;
  const TMeasurementRecord record = JunkRecord();
  const Bytes b = EncodeExperiment(list, record);
  ASSERT_EQ(b.size(), 761u);
  const Bytes head{0x32, 0x00, 0x01, 0x00, 0xE4, 0x3E, 0x00, 0x00, 0x77, 0x02};
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 10), head);
  const RecordBytes r = BytesOf(record);
  EXPECT_TRUE(std::equal(r.begin(), r.end(), b.begin() + 10));
}

TEST(ExperimentFile, PointsComeBeforeTheHeaderAndAreCounted) {
  const Bytes b = ThreePointFile();
  ASSERT_EQ(b.size(), 803u);
  EXPECT_EQ(WordAt(b, 0), 50);
  EXPECT_EQ(WordAt(b, 2), 4) << "three points and the header";
  EXPECT_EQ(WordAt(b, 4), 16100);
  EXPECT_EQ(WordAt(b, 6), 0);
  const TDataPoint expected[] = {Point(0.0L, 0.5L), Point(0.01L, -0.25L), Point(0.02L, 1.0L)};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = 8 + 14 * i;
    EXPECT_EQ(WordAt(b, at), 630) << "point " << i;
    EXPECT_TRUE(std::equal(b.begin() + at + 2, b.begin() + at + 8, expected[i].time.bytes().begin())) << i;
    EXPECT_TRUE(std::equal(b.begin() + at + 8, b.begin() + at + 14, expected[i].potential.bytes().begin())) << i;
  }
  // 0.01 s is the Real48 7A 71 3D 0A D7 23.
  EXPECT_EQ(Bytes(b.begin() + 24, b.begin() + 30), (Bytes{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}));
  EXPECT_EQ(WordAt(b, 50), 631);
  const RecordBytes r = BytesOf(TMeasurementRecord::Default());
  EXPECT_TRUE(std::equal(r.begin(), r.end(), b.begin() + 52));
}

// A full list is the most a file may hold; it and every byte of the record,
// the junk after each NUL too, come back as they were saved.
TEST(ExperimentFile, SaveThenLoadRestoresEveryPointAndRecordByte) {
  DataScratch dir;
  TDataPointList list;
  FillWithPatterns(list, TDataPointList::kCapacity);
  const TMeasurementRecord record = JunkRecord();
  const auto file = dir / "full.gvt";

  ASSERT_TRUE(SaveExperiment(file, list, record).ok());
  EXPECT_EQ(std::filesystem::file_size(file), ExperimentFileSize(TDataPointList::kCapacity));

  const TExperimentLoad load = LoadExperiment(file);
  ASSERT_TRUE(load.ok()) << load.message;
  EXPECT_TRUE(load.message.empty());
  EXPECT_EQ(BytesOf(load.decode.record), BytesOf(record));
  ASSERT_EQ(load.decode.points.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    ASSERT_EQ(load.decode.points[i].time, list[i].time) << i;
    ASSERT_EQ(load.decode.points[i].potential, list[i].potential) << i;
  }

  TDataPointList back;
  back.Append(Point(1, 1));
  FillPointList(load.decode.points, back);
  EXPECT_EQ(EncodeExperiment(back, load.decode.record), ReadBytes(file));
}

// The limit and delta words describe the collection of whatever wrote the
// file; the points go into the program's own list in any case.
TEST(ExperimentFile, OtherLimitAndDeltaAreRead) {
  for (const auto& [limit, delta] :
       {std::pair<std::uint16_t, std::uint16_t>{4, 0}, {100, 5}, {0, 0}, {0xFFFF, 0xFFFF}}) {
    Bytes b = ThreePointFile();
    SetWord(b, 4, limit);
    SetWord(b, 6, delta);
    const TExperimentDecode d = DecodeExperiment(b);
    EXPECT_TRUE(d.ok) << limit << "/" << delta << ": " << d.problem;
    EXPECT_EQ(d.points.size(), 3u);
  }
}

struct DamagedFile {
  const char* name;
  std::function<void(Bytes&)> damage;  // applied to the three-point file
  const char* problem;                 // part of the message expected
};

Bytes FileOf16101Points() {
  TDataPointList list;
  FillWithPatterns(list, TDataPointList::kCapacity);
  Bytes b = EncodeExperiment(list, TMeasurementRecord::Default());
  const Bytes extra(b.begin() + 8, b.begin() + 22);
  b.insert(b.begin() + 8, extra.begin(), extra.end());
  SetWord(b, 2, static_cast<std::uint16_t>(TDataPointList::kCapacity + 2));
  return b;
}

const DamagedFile kDamagedFiles[] = {
    {"empty", [](Bytes& b) { b.clear(); }, "the file is empty"},
    {"one byte", [](Bytes& b) { b.resize(1); }, "cut short: 1 byte"},
    {"no object", [](Bytes& b) { SetWord(b, 0, 0); }, "holds no object (type number 0)"},
    {"starts with a point", [](Bytes& b) { SetWord(b, 0, 630); },
     "not start with a list of data points: type number 630"},
    {"starts with an unknown type", [](Bytes& b) { SetWord(b, 0, 51); }, "type number 51 where 50 was expected"},
    {"head cut short", [](Bytes& b) { b.resize(6); }, "6 bytes end inside the head of the list"},
    {"list head alone, count 0",
     [](Bytes& b) {
       b.resize(8);
       SetWord(b, 2, 0);
     },
     "the list is empty (count 0)"},
    {"count 0 before objects", [](Bytes& b) { SetWord(b, 2, 0); }, "the list is empty (count 0)"},
    {"negative count", [](Bytes& b) { SetWord(b, 2, 0xFFFF); }, "negative count (-1)"},
    {"more points than the list holds", [](Bytes& b) { b = FileOf16101Points(); },
     "16101 data points, more than the 16100"},
    {"count one too high", [](Bytes& b) { SetWord(b, 2, 5); },
     "cut short: 803 bytes where a list of 5 objects takes 817"},
    {"count one too low", [](Bytes& b) { SetWord(b, 2, 3); },
     "the last object, object 3 of 3 (at byte 36), has type number 630"},
    {"last byte missing", [](Bytes& b) { b.pop_back(); }, "cut short: 802 bytes where a list of 4 objects takes 803"},
    {"header in the middle", [](Bytes& b) { SetWord(b, 22, 631); }, "object 2 of 4 (at byte 22) is a header"},
    {"no object among the points", [](Bytes& b) { SetWord(b, 8, 0); },
     "object 1 of 4 (at byte 8) has type number 0 where a data point"},
    {"unknown type among the points", [](Bytes& b) { SetWord(b, 36, 632); },
     "object 3 of 4 (at byte 36) has type number 632"},
    {"last object a point", [](Bytes& b) { SetWord(b, 50, 630); },
     "the last object, object 4 of 4 (at byte 50), has type number 630 where the header"},
    {"no header in an empty list",
     [](Bytes& b) {
       b.erase(b.begin() + 8, b.begin() + 50);
       SetWord(b, 2, 1);
       SetWord(b, 8, 50);
     },
     "object 1 of 1 (at byte 8), has type number 50"},
};

TEST(ExperimentFile, DamagedFilesAreRefusedWithTheirReason) {
  for (const DamagedFile& c : kDamagedFiles) {
    Bytes b = ThreePointFile();
    c.damage(b);
    const TExperimentDecode d = DecodeExperiment(b);
    EXPECT_FALSE(d.ok) << c.name;
    EXPECT_NE(d.problem.find(c.problem), std::string::npos) << c.name << ": " << d.problem;
    EXPECT_TRUE(d.points.empty()) << c.name;
    EXPECT_EQ(d.record, TMeasurementRecord{}) << c.name << ": nothing of a refused file is used";
  }
}

// Whatever follows the list is no part of it: padding up to a block, a
// second list, or noise. The list before it is read as if it stood alone.
TEST(ExperimentFile, BytesAfterTheListAreIgnored) {
  std::mt19937 random(77);
  Bytes noise(1024);
  for (auto& x : noise) x = static_cast<std::uint8_t>(random());
  struct Case {
    const char* name;
    Bytes after;
  };
  const Case cases[] = {
      {"one zero byte", Bytes(1, 0)},
      {"end-of-file marks up to a 1024-byte block", Bytes(1024 - 803, 0x1A)},
      {"a second list", ThreePointFile()},
      {"noise", noise},
  };
  const TExperimentDecode alone = DecodeExperiment(ThreePointFile());
  ASSERT_TRUE(alone.ok);
  for (const Case& c : cases) {
    Bytes b = ThreePointFile();
    b.insert(b.end(), c.after.begin(), c.after.end());
    const TExperimentDecode d = DecodeExperiment(b);
    ASSERT_TRUE(d.ok) << c.name << ": " << d.problem;
    EXPECT_EQ(BytesOf(d.record), BytesOf(alone.record)) << c.name;
    ASSERT_EQ(d.points.size(), 3u) << c.name;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(d.points[i].time, alone.points[i].time) << c.name << " " << i;
      EXPECT_EQ(d.points[i].potential, alone.points[i].potential) << c.name << " " << i;
    }
  }
}

// What a decode accepts begins with exactly a file the encoder writes (up to
// the limit and delta words, which are ignored).
void ExpectAcceptedIsCanonical(const Bytes& b, const TExperimentDecode& d) {
  const std::size_t size = ExperimentFileSize(d.points.size());
  ASSERT_GE(b.size(), size);
  TDataPointList list;
  FillPointList(d.points, list);
  Bytes again = EncodeExperiment(list, d.record);
  std::copy(b.begin() + 4, b.begin() + 8, again.begin() + 4);
  ASSERT_EQ(again, Bytes(b.begin(), b.begin() + static_cast<long>(size)));
}

TEST(ExperimentFile, TruncatedAndFlippedFilesNeverGiveWrongData) {
  const Bytes good = ThreePointFile();
  for (std::size_t n = 0; n < good.size(); ++n) {
    const TExperimentDecode d = DecodeExperiment(std::span(good.data(), n));
    ASSERT_FALSE(d.ok) << "cut to " << n;
    ASSERT_FALSE(d.problem.empty()) << n;
  }

  std::mt19937 random(2024);
  int accepted = 0, refused = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes b = good;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) {
      // Mostly the words that carry structure, sometimes anywhere.
      const std::size_t at = random() % 2 ? random() % 10 : random() % b.size();
      b[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    if (random() % 8 == 0) b.resize(random() % (b.size() + 30), 0x77);
    const TExperimentDecode d = DecodeExperiment(b);
    if (d.ok) {
      ++accepted;
      ExpectAcceptedIsCanonical(b, d);
    } else {
      ++refused;
      ASSERT_FALSE(d.problem.empty());
      ASSERT_TRUE(d.points.empty());
    }
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);

  // Random bytes behind a head that agrees with their length.
  for (int round = 0; round < 2000; ++round) {
    const std::size_t points = random() % 5;
    Bytes b(ExperimentFileSize(points));
    for (auto& x : b) x = static_cast<std::uint8_t>(random() % 3 == 0 ? 0x02 : random());
    SetWord(b, 0, 50);
    SetWord(b, 2, static_cast<std::uint16_t>(points + 1));
    for (std::size_t i = 0; i <= points; ++i)
      if (random() % 4 != 0) SetWord(b, 8 + 14 * i, i == points ? 631 : 630);
    const TExperimentDecode d = DecodeExperiment(b);
    if (d.ok)
      ExpectAcceptedIsCanonical(b, d);
    else
      ASSERT_FALSE(d.problem.empty());
  }
}

TEST(ExperimentFile, LoadNamesTheFileAndWhatIsWrong) {
  DataScratch dir;
  {
    const auto missing = dir / "missing.gvt";
    const TExperimentLoad load = LoadExperiment(missing);
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.status.code, ENOENT);
    EXPECT_NE(load.message.find(missing.string()), std::string::npos) << load.message;
  }
  {
    const auto damaged = dir / "damaged.gvt";
    Bytes b = ThreePointFile();
    b.pop_back();
    WriteBytes(damaged, b);
    const TExperimentLoad load = LoadExperiment(damaged);
    EXPECT_TRUE(load.status.ok());
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.message,
              damaged.string() + ": the file is cut short: 802 bytes where a list of 4 objects takes 803");
  }
  {
    // Larger than any list: what counts is the list it begins with.
    const auto padded = dir / "padded.gvt";
    Bytes b = ThreePointFile();
    b.resize(kExperimentMaxFileSize + 100, 0);
    WriteBytes(padded, b);
    const TExperimentLoad load = LoadExperiment(padded);
    EXPECT_TRUE(load.ok()) << load.message;
    EXPECT_EQ(load.decode.points.size(), 3u);

    const auto huge = dir / "huge.gvt";
    Bytes zeros(kExperimentMaxFileSize + 100, 0);
    SetWord(zeros, 0, 50);
    WriteBytes(huge, zeros);
    const TExperimentLoad refused = LoadExperiment(huge);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.message.find("the list is empty (count 0)"), std::string::npos) << refused.message;
  }
  {
    const TExperimentLoad load = LoadExperiment(dir / ".");
    EXPECT_FALSE(load.ok());
    EXPECT_NE(load.status.code, 0) << "a directory is no file";
  }
  {
    // Opened for reading only, so a file marked read-only loads.
    const auto readOnly = dir / "read-only.gvt";
    WriteBytes(readOnly, ThreePointFile());
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const TExperimentLoad load = LoadExperiment(readOnly);
    EXPECT_TRUE(load.ok()) << load.message;
    EXPECT_EQ(load.decode.points.size(), 3u);
  }
}

// Open reads straight into the window's list: the same points, record and
// verdict as the decoder gives, and a refused file leaves the list empty.
TEST(ExperimentFile, LoadingIntoTheListGivesWhatTheDecoderGives) {
  DataScratch dir;
  TDataPointList full;
  FillWithPatterns(full, TDataPointList::kCapacity);
  ASSERT_TRUE(SaveExperiment(dir / "full.gvt", full, JunkRecord()).ok());
  Bytes padded = ThreePointFile();
  padded.resize(padded.size() + 300, 0x55);
  Bytes cut = ThreePointFile();
  cut.pop_back();
  Bytes headerFirst = ThreePointFile();
  SetWord(headerFirst, 8 + 14, 631);
  Bytes wrongType = ThreePointFile();
  SetWord(wrongType, 8 + 28, 7);
  WriteBytes(dir / "padded.gvt", padded);
  WriteBytes(dir / "cut.gvt", cut);
  WriteBytes(dir / "header-first.gvt", headerFirst);
  WriteBytes(dir / "wrong-type.gvt", wrongType);
  WriteBytes(dir / "empty.gvt", {});

  for (const char* name :
       {"full.gvt", "padded.gvt", "cut.gvt", "header-first.gvt", "wrong-type.gvt", "empty.gvt", "missing.gvt"}) {
    const TExperimentLoad decoded = LoadExperiment(dir / name);
    TDataPointList list;
    FillWithPatterns(list, 5);  // what the window held before
    const TExperimentLoad load = LoadExperiment(dir / name, list);
    EXPECT_EQ(load.ok(), decoded.ok()) << name;
    EXPECT_EQ(load.message, decoded.message) << name;
    EXPECT_EQ(load.status.code, decoded.status.code) << name;
    EXPECT_EQ(BytesOf(load.decode.record), BytesOf(decoded.decode.record)) << name;
    EXPECT_TRUE(load.decode.points.empty()) << name;
    ASSERT_EQ(list.size(), decoded.decode.points.size()) << name;
    for (std::size_t i = 0; i < list.size(); ++i) {
      ASSERT_EQ(list[i].time, decoded.decode.points[i].time) << name << " " << i;
      ASSERT_EQ(list[i].potential, decoded.decode.points[i].potential) << name << " " << i;
    }
  }
}

TEST(ExperimentFile, FailedSaveReportsAndKeepsThePreviousFile) {
  DataScratch dir;
  TDataPointList list;
  FillWithPatterns(list, 16001);
  const TMeasurementRecord record = JunkRecord();

  {
    const TIoStatus s = SaveExperiment(dir / "no-such-dir" / "a.gvt", list, record);
    EXPECT_EQ(s.code, ENOENT);
    EXPECT_NE(s.text.find("no-such-dir"), std::string::npos) << s.text;
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-dir"));
  }
  {
    const auto link = dir / "full.gvt";
    std::filesystem::create_symlink("/dev/full", link);
    // A device keeps no data file: refused before a byte is written (the
    // text export still meets the full device's own error).
    const TIoStatus s = SaveExperiment(link, list, record);
    EXPECT_EQ(s.code, EINVAL) << s.text;
    EXPECT_EQ(s.text, link.string() + ": not a regular file (it leads to /dev/full)");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
  {
    const auto file = dir / "kept.gvt";
    const Bytes previous = ThreePointFile();
    WriteBytes(file, previous);
    TIoStatus s;
    {
      FileSizeLimit limit(4096);
      ASSERT_TRUE(limit.active());
      s = SaveExperiment(file, list, record);
    }
    EXPECT_EQ(s.code, EFBIG) << s.text;
    EXPECT_EQ(ReadBytes(file), previous);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"full.gvt", "kept.gvt"})) << "no temporary file left";
  }
}

}  // namespace
}  // namespace galvo
