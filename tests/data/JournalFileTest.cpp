// The run journal's bytes: the header as laid out, the points with their
// index and check sum, and reading that keeps every whole point before a
// damaged end.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "data/JournalFile.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

// Only a view: the text must outlive the span. The string literals passed here do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The numbers differ in several bytes, 4242 = 0x1092 and 987654321 = 0x3ADE68B1, so a wrong byte
// order in the header cannot go unnoticed.
TProcessIdentity Writer() { return {"labpc", "7d966d0c-8124-4610-a14a-e554b562dbc2", 4242, 987654321}; }

// A record whose every byte differs, bytes after the texts' NULs included.
TMeasurementRecord PatternRecord() {
  const std::vector<std::uint8_t> bytes = test::PatternBytes(TMeasurementRecord::kSize, 3);
  // ReadFrom takes a span of fixed length, and building one from a pointer and a size is valid
  // only if the size is exactly kSize.
  return TMeasurementRecord::ReadFrom(
      std::span<const std::uint8_t, TMeasurementRecord::kSize>(bytes.data(), bytes.size()));
}

// Time and potential both change with i, for example 0.3 and -0.497 for i = 3, so a point read
// from the wrong place is recognised by its values.
TDataPoint Point(std::size_t i) {
  return {*Real48::FromValue(static_cast<Extended>(i) * 0.1L),
          *Real48::FromValue(0.001L * static_cast<Extended>(i) - 0.5L)};
}

// Puts a header and the points 0 to points - 1 together in memory, as a sound journal has them:
// each point's stored index equals its position. The damage tests start from this.
std::vector<std::uint8_t> Journal(std::size_t points) {
  const JournalHeaderBytes header = EncodeJournalHeader(Writer(), PatternRecord());
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  for (std::size_t i = 0; i < points; ++i) {
    JournalPointBytes p;
    EncodeJournalPoint(i, Point(i), p.data());
    bytes.insert(bytes.end(), p.begin(), p.end());
  }
  return bytes;
}

// "123456789" is the customary check input for such sums. The second value belongs to the 16-bit
// variant that starts from 0xFFFF; starting from 0 would give another result.
TEST(JournalFile, CheckSumsAreTheStandardOnes) {
  EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(Crc16Ccitt(Bytes("123456789")), 0x29B1u);
}

TEST(JournalFile, TheHeaderLiesAtItsOffsets) {
  const JournalHeaderBytes h = EncodeJournalHeader(Writer(), PatternRecord());
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(h.data()), 8), "GVTJRNL1");
  EXPECT_STREQ(reinterpret_cast<const char*>(h.data() + 8), "labpc");
  EXPECT_STREQ(reinterpret_cast<const char*>(h.data() + 72), "7d966d0c-8124-4610-a14a-e554b562dbc2");
  const std::uint8_t pid[8] = {0x92, 0x10, 0, 0, 0, 0, 0, 0};  // 4242
  EXPECT_EQ(std::memcmp(h.data() + 112, pid, 8), 0);
  const std::uint8_t start[8] = {0xB1, 0x68, 0xDE, 0x3A, 0, 0, 0, 0};  // 987654321
  EXPECT_EQ(std::memcmp(h.data() + 120, start, 8), 0);
  const std::vector<std::uint8_t> record = test::PatternBytes(TMeasurementRecord::kSize, 3);
  EXPECT_EQ(std::memcmp(h.data() + 128, record.data(), record.size()), 0) << "the record byte for byte";
  // The sum covers all that comes before it, 128 bytes of signature and writer plus the 751-byte
  // record, and is stored low byte first in bytes 879 to 882. The last byte is widened before the
  // shift by 24, as it could otherwise reach the sign bit of an int.
  const std::uint32_t crc = Crc32(std::span<const std::uint8_t>(h.data(), 879));
  EXPECT_EQ(h[879] | (h[880] << 8) | (h[881] << 16) | (static_cast<std::uint32_t>(h[882]) << 24), crc);
}

TEST(JournalFile, APointIsItsIndexItsRealsAndTheirCheckSum) {
  JournalPointBytes b;
  const TDataPoint p{*Real48::FromValue(0.01L), *Real48::FromValue(1.0L)};
  EncodeJournalPoint(300, p, b.data());
  // 300 is 0x012C and is stored as 2C 01; then come the Real48 of 0.01 and that of 1.0, whose only
  // non-zero byte is the exponent 0x81. The check sum includes the index, so a damaged index is
  // found too.
  const std::uint8_t expected[14] = {0x2C, 0x01, 0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23, 0x81, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(b.data(), expected, 14), 0);
  const std::uint16_t crc = Crc16Ccitt(std::span<const std::uint8_t>(expected, 14));
  EXPECT_EQ(b[14], crc & 0xFF);
  EXPECT_EQ(b[15], crc >> 8);
}

TEST(JournalFile, ASoundJournalReadsBackWhole) {
  const TJournalDecode d = DecodeJournal(Journal(5));
  ASSERT_TRUE(d.ok) << d.problem;
  EXPECT_EQ(d.writer, Writer());
  EXPECT_EQ(d.record, PatternRecord());
  ASSERT_EQ(d.points.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(d.points[i].time, Point(i).time);
    EXPECT_EQ(d.points[i].potential, Point(i).potential);
  }
  EXPECT_FALSE(d.damagedTail);
}

TEST(JournalFile, ACutAtEveryByteOfTheLastPointKeepsAllEarlierPoints) {
  const std::size_t n = 7;
  const std::vector<std::uint8_t> whole = Journal(n);
  // Runs from no byte of the last point to all 16 of them. A cut exactly between two points looks
  // like a shorter sound journal, so the tail counts as damaged only for 1 to 15 leftover bytes.
  for (std::size_t cut = JournalPointOffset(n - 1); cut <= whole.size(); ++cut) {
    const TJournalDecode d = DecodeJournal(std::span<const std::uint8_t>(whole.data(), cut));
    ASSERT_TRUE(d.ok) << cut;
    const std::size_t expected = cut == whole.size() ? n : n - 1;
    ASSERT_EQ(d.points.size(), expected) << cut;
    for (std::size_t i = 0; i < expected; ++i) ASSERT_EQ(d.points[i].potential, Point(i).potential) << cut;
    EXPECT_EQ(d.damagedTail, cut != whole.size() && cut != JournalPointOffset(n - 1)) << cut;
  }
}

TEST(JournalFile, ReadingStopsAtTheFirstPointThatIsNotWhole) {
  // What a power cut may leave where the last points were being appended.
  struct Case {
    const char* what;
    // Also the number of points that must be kept, as indexes start at 0.
    std::size_t firstBad;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // The rows need different checks. The copied point 3 has a correct check sum and is refused only
  // because its index is not 5. The zero first point has the right index 0 and is refused by its
  // check sum, which is not 0 for 14 zero bytes. After the flipped bit, points 3 to 5 are whole
  // but are dropped all the same, because reading does not resume behind a bad point.
  const Case cases[] = {
      {"zeros instead of the last two points", 4,
       [](auto& b) { std::fill(b.begin() + JournalPointOffset(4), b.end(), 0); }},
      {"a flipped bit in point 2's potential", 2, [](auto& b) { b[JournalPointOffset(2) + 9] ^= 0x10; }},
      {"point 3 written where point 5 belongs", 5,
       [](auto& b) {
         std::copy_n(b.begin() + JournalPointOffset(3), kJournalPointSize, b.begin() + JournalPointOffset(5));
       }},
      {"a zero first point", 0, [](auto& b) { std::fill_n(b.begin() + JournalPointOffset(0), kJournalPointSize, 0); }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = Journal(6);
    c.damage(bytes);
    const TJournalDecode d = DecodeJournal(bytes);
    // Damage among the points does not refuse the journal; it shortens the result and sets
    // damagedTail.
    ASSERT_TRUE(d.ok) << c.what;
    EXPECT_EQ(d.points.size(), c.firstBad) << c.what;
    EXPECT_TRUE(d.damagedTail) << c.what;
  }
}

TEST(JournalFile, AHeaderThatCannotBeTrustedIsRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // Byte 7 is the last character of the signature, 128 + 105 is the first byte of the period
  // inside the record, and 882 is the last byte of the check sum. The points behind the header
  // stay sound, yet none of them may be returned.
  const Case cases[] = {
      {"cut inside the header", [](auto& b) { b.resize(kJournalHeaderSize - 1); }},
      {"another signature", [](auto& b) { b[7] = '2'; }},
      {"a changed record byte", [](auto& b) { b[128 + 105] ^= 1; }},
      {"a changed check sum", [](auto& b) { b[882] ^= 0x80; }},
      {"empty", [](auto& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = Journal(2);
    c.damage(bytes);
    const TJournalDecode d = DecodeJournal(bytes);
    EXPECT_FALSE(d.ok) << c.what;
    EXPECT_FALSE(d.problem.empty()) << c.what;
    EXPECT_TRUE(d.points.empty()) << c.what;
  }
}

TEST(JournalFile, NoMorePointsAreReadThanARunTakes) {
  std::vector<std::uint8_t> bytes = Journal(kJournalMaxPoints);
  JournalPointBytes extra;
  // The extra point is encoded with the index that follows and a matching check sum, so nothing
  // but the limit can keep it out. It is then reported as a damaged tail.
  EncodeJournalPoint(kJournalMaxPoints, Point(0), extra.data());
  bytes.insert(bytes.end(), extra.begin(), extra.end());
  const TJournalDecode d = DecodeJournal(bytes);
  EXPECT_EQ(d.points.size(), kJournalMaxPoints);
  EXPECT_TRUE(d.damagedTail);
}

}  // namespace
}  // namespace galvo
