/*
 * Pins the byte layout of the configuration record and of the settings block inside it, so that
 * stored files stay readable. Expected bytes are built by hand from offsets and compared with what
 * WriteTo gives, while ReadFrom is checked by going there and back. In the full record the ten
 * method slots come first, then the names, the two index bytes and the settings. The last test
 * covers StoreRecordInMethod, which copies an edited record into the slot the current index
 * selects.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigRecord.h"
#include "config/SettingsRecord.h"

namespace galvo {
namespace {

struct ByteRun {
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// The default settings block byte for byte, as the file holds it; every byte
// not listed is zero.
std::array<std::uint8_t, TSettingsRecord::kSize> ExpectedDefaultSettings() {
  std::vector<ByteRun> runs = {
      {0, {2}},                         // electrodes
      {1, {2, 0}},                      // dotted grid
      {3, {10, 0}},                     // axis partition
      {5, {0xFF, 0, 0, 0}},             // red curve
      {9, {0x80, 0x80, 0x80, 0}},       // grey grid
      {13, {0xFF, 0xFF, 0xFF, 0}},      // white background
      {149, {0x85, 0, 0, 0, 0, 0}},     // 16.0 cm
      {155, {0x85, 0, 0, 0, 0, 0x40}},  // 24.0 cm
      {161, {0x82, 0, 0, 0, 0, 0}},     // 2.0 cm
      {167, {0x81, 0, 0, 0, 0, 0}},     // 1.0 cm
      {173, {12, 0}},                   // font height
      {187, {3, 2, 2}},                 // output and clipping precision, quality
      {191, Text("Times New Roman")},   // face name
      {231, {2}},                       // ADC input
  };
  // Sixteen more white colours of four bytes each fill bytes 17 to 80. Bytes 81 to 148 appear in
  // no run and stay zero.
  for (std::size_t k = 0; k < 16; ++k) runs.push_back({17 + 4 * k, {0xFF, 0xFF, 0xFF, 0}});
  std::array<std::uint8_t, TSettingsRecord::kSize> b{};
  for (const auto& run : runs)
    for (std::size_t i = 0; i < run.bytes.size(); ++i) b[run.offset + i] = run.bytes[i];
  return b;
}

TEST(SettingsRecord, DefaultBytes) {
  std::array<std::uint8_t, TSettingsRecord::kSize> b{};
  TSettingsRecord::Default().WriteTo(b);
  const auto expected = ExpectedDefaultSettings();
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i], expected[i]) << "settings byte " << i;
}

// 16-bit fields lie low byte first at odd offsets; signed ones keep their sign.
TEST(SettingsRecord, SixteenBitFieldsAreLittleEndian) {
  TSettingsRecord s = TSettingsRecord::Default();
  s.markType.Set(5);
  s.axisPartition.Set(0x1234);
  s.slopeAnalysis.Set(TSettingsRecord::kSlopeAnalysisOn);
  s.printLayout.printFont.height.Set(-13);
  s.printLayout.printFont.weight.Set(700);
  std::array<std::uint8_t, TSettingsRecord::kSize> b{};
  s.WriteTo(b);
  // Worked through: 404 is 0x0194 and lies as 94 01, 700 is 0x02BC and lies as BC 02, and -13 is
  // 0xFFF3 in two's complement and lies as F3 FF. Read back without its sign, the height would be
  // 65523.
  const ByteRun expected[] = {
      {1, {5, 0}}, {3, {0x34, 0x12}}, {232, {0x94, 0x01}}, {173, {0xF3, 0xFF}}, {181, {0xBC, 0x02}}};
  for (const auto& run : expected)
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + run.offset, b.begin() + run.offset + 2), run.bytes)
        << "at " << run.offset;

  const TSettingsRecord back = TSettingsRecord::ReadFrom(b);
  EXPECT_EQ(back.printLayout.printFont.height.Get(), -13);
  EXPECT_EQ(back.slopeAnalysis.Get(), 404);
  EXPECT_EQ(back, s);
}

TEST(ConfigRecord, DefaultImageBytes) {
  std::array<std::uint8_t, TConfigRecord::kSize> b{};
  TConfigRecord::Default().WriteTo(b);

  std::array<std::uint8_t, TMeasurementRecord::kSize> record{};
  TMeasurementRecord::Default().WriteTo(record);
  // Each slot takes 751 bytes, so ten of them end at 7510, where the names begin. All ten hold the
  // default record, not just the one in use.
  for (std::size_t k = 0; k < 10; ++k)
    EXPECT_TRUE(std::equal(record.begin(), record.end(), b.begin() + 751 * k)) << "method slot " << k;

  // "Standard" and then 202 zero bytes.
  EXPECT_EQ(std::string(b.begin() + 7510, b.begin() + 7518), "Standard");
  // The names take 210 bytes, 7510 to 7719, and the two index bytes follow directly.
  for (std::size_t i = 7518; i < 7720; ++i) ASSERT_EQ(b[i], 0) << "name byte " << i;
  EXPECT_EQ(b[7720], 0);
  EXPECT_EQ(b[7721], 0);

  const auto settings = ExpectedDefaultSettings();
  EXPECT_TRUE(std::equal(settings.begin(), settings.end(), b.begin() + 7722));
}

TEST(ConfigRecord, ByteRoundTripIsExact) {
  std::array<std::uint8_t, TConfigRecord::kSize> in{};
  // Since 131 is odd, any 256 neighbouring bytes hold every value once, so a field that is
  // skipped, swapped or shifted by a few bytes shows up.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 131 + 7);
  std::array<std::uint8_t, TConfigRecord::kSize> out{};
  const TConfigRecord c = TConfigRecord::ReadFrom(in);
  c.WriteTo(out);
  EXPECT_EQ(out, in);
  // This byte is 127 here, far above the highest slot, 9. ReadFrom takes it as it stands; limiting
  // the indexes is done in LoadConfig, and doing it here would break the exact round trip.
  EXPECT_EQ(c.lastMethodIndex, in[7720]);
  EXPECT_EQ(c.settings.adcInput, in[7722 + 231]);
}

TEST(ConfigRecord, StoreRecordInMethodFillsOnlyTheCurrentSlot) {
  TConfigRecord c = TConfigRecord::Default();
  c.lastMethodIndex = 3;
  c.currentMethodIndex = 2;
  TMeasurementRecord edited = TMeasurementRecord::Default();
  edited.timeMax.Set("5 min");
  EXPECT_TRUE(StoreRecordInMethod(c, edited));
  for (std::size_t k = 0; k < 10; ++k)
    EXPECT_EQ(c.methods[k], k == 2 ? edited : TMeasurementRecord::Default()) << "slot " << k;

  // An index that addresses no slot must not write past the methods.
  TConfigRecord damaged = c;
  // Slots run from 0 to 9, so 10 is the first index outside. The store is refused with false and
  // the record stays as it was; the index is not clamped to 9 as it is on load, which would
  // overwrite a method the user did not choose.
  damaged.currentMethodIndex = 10;
  const TConfigRecord before = damaged;
  EXPECT_FALSE(StoreRecordInMethod(damaged, TMeasurementRecord{}));
  EXPECT_EQ(damaged, before);
}

}  // namespace
}  // namespace galvo
