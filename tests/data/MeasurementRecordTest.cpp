/*
 * Checks where each field of a measurement record lies in its 751 bytes and that reading and
 * writing leave those bytes unchanged. The tests set fields or raw bytes, pass them through
 * WriteTo and ReadFrom, and look at the bytes or the texts that come out.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/MeasurementRecord.h"

namespace galvo {
namespace {

using Bytes = std::array<std::uint8_t, TMeasurementRecord::kSize>;

Bytes Serialise(const TMeasurementRecord& r) {
  Bytes b{};
  r.WriteTo(b);
  return b;
}

TEST(MeasurementRecord, DefaultRecordBytes) {
  const Bytes b = Serialise(TMeasurementRecord::Default());
  struct Field {
    std::size_t offset;
    const char* text;
  };
  // These texts start 21 bytes apart, room for 20 characters and a NUL. The period follows at 84 +
  // 21 = 105 and the description at 111.
  const Field texts[] = {{0, "0"}, {21, "100 s"}, {42, "-1"}, {63, "1 V"}, {84, "1 uA"}};
  for (const auto& f : texts) {
    const std::size_t n = std::strlen(f.text);
    EXPECT_EQ(std::string(b.begin() + f.offset, b.begin() + f.offset + n), f.text) << "at " << f.offset;
    EXPECT_EQ(b[f.offset + n], 0) << "NUL after " << f.text;
  }
  const std::array<std::uint8_t, 6> period{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23};
  EXPECT_TRUE(std::equal(period.begin(), period.end(), b.begin() + 105));
  for (std::size_t i = 111; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << "description byte " << i;
}

TEST(MeasurementRecord, TextsFillTheirFieldsUpToTheLastByte) {
  TMeasurementRecord r;
  const std::string twenty(20, 'A');
  const std::string sixtyThree(63, 'd');
  EXPECT_TRUE(r.current.Set(twenty));
  // Set answers false when it has to cut, but still stores the 20 characters that fit, as the
  // bytes from 21 on show below.
  EXPECT_FALSE(r.timeMax.Set(twenty + "B"));  // one character too many is cut
  EXPECT_TRUE(r.description[9].Set(sixtyThree));

  const Bytes b = Serialise(r);
  EXPECT_EQ(std::string(b.begin() + 84, b.begin() + 104), twenty);
  EXPECT_EQ(b[104], 0);
  EXPECT_EQ(std::string(b.begin() + 21, b.begin() + 41), twenty);
  EXPECT_EQ(b[41], 0);
  EXPECT_EQ(std::string(b.begin() + 687, b.begin() + 750), sixtyThree);
  EXPECT_EQ(b[750], 0);

  const TMeasurementRecord back = TMeasurementRecord::ReadFrom(b);
  EXPECT_EQ(back.current.Get(), twenty);
  EXPECT_EQ(back.description[9].Get(), sixtyThree);
}

// Bytes after a text's NUL mean nothing, but a stored method or a data file
// header read and written again keeps every one of them.
TEST(MeasurementRecord, ByteRoundTripKeepsBytesAfterTheNul) {
  Bytes in{};
  // The fill itself is zero only at bytes 145, 401 and 657, each 34 bytes into a description line
  // and so behind the NUL set at its byte 5. The sizes expected below therefore depend on the two
  // loops alone.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 37 + 11);
  for (std::size_t field : {0u, 21u, 42u, 63u, 84u}) in[field + 2] = 0;
  for (std::size_t line = 0; line < 10; ++line) in[111 + 64 * line + 5] = 0;

  const TMeasurementRecord r = TMeasurementRecord::ReadFrom(in);
  EXPECT_EQ(r.timeMin.Get().size(), 2u);
  EXPECT_EQ(r.description[3].Get().size(), 5u);
  EXPECT_EQ(Serialise(r), in);
}

// A damaged field without any NUL still gives at most the field's length.
TEST(MeasurementRecord, FieldWithoutNulReadsAsItsFullLength) {
  Bytes in{};
  // No byte is a NUL, so the reader has to stop by itself at 20 of 21 bytes and at 63 of 64,
  // before it runs into the next field.
  in.fill('x');
  const TMeasurementRecord r = TMeasurementRecord::ReadFrom(in);
  EXPECT_EQ(r.potentialMax.Get(), std::string(20, 'x'));
  EXPECT_EQ(r.description[0].Get(), std::string(63, 'x'));
}

}  // namespace
}  // namespace galvo
