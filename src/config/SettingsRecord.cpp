/*
 * Supplies the default settings and converts the settings block to and from its stored bytes. Both
 * conversions copy the struct's memory as a whole, with no step per field, so the asserted offsets
 * are what ties the fields to their places in the file. Inserting, resizing or reordering a field
 * stops the build instead of silently misreading stored files.
 */
#include "config/SettingsRecord.h"

#include <cstddef>
#include <cstring>

namespace galvo {

// An odd offset is possible only because the 16-bit type has alignment 1; a native 16-bit integer
// would be padded to offset 2.
static_assert(offsetof(TSettingsRecord, markType) == 1);
static_assert(offsetof(TSettingsRecord, axisPartition) == 3);
static_assert(offsetof(TSettingsRecord, lineColour) == 5);
static_assert(offsetof(TSettingsRecord, markColour) == 9);
static_assert(offsetof(TSettingsRecord, backgroundColour) == 13);
static_assert(offsetof(TSettingsRecord, customColours) == 17);
static_assert(offsetof(TSettingsRecord, dialogDirectory) == 81);
static_assert(offsetof(TSettingsRecord, printLayout) == 149);
static_assert(offsetof(TPrintLayout, frameHeight) == 6);
static_assert(offsetof(TPrintLayout, leftMargin) == 12);
static_assert(offsetof(TPrintLayout, topMargin) == 18);
static_assert(offsetof(TPrintLayout, printFont) == 24);        // 173 in the settings
static_assert(offsetof(TPrintLayout, printTextColour) == 74);  // 223
static_assert(offsetof(TPrintLayout, printLineColour) == 78);  // 227
static_assert(offsetof(TSettingsRecord, adcInput) == 231);
static_assert(offsetof(TSettingsRecord, slopeAnalysis) == 232);
static_assert(offsetof(TLogFont, italic) == 10);
static_assert(offsetof(TLogFont, faceName) == 18);

TSettingsRecord TSettingsRecord::Default() {
  TSettingsRecord s;
  s.electrodes = 2;
  s.markType = LeU16::Of(2);  // dotted grid
  s.axisPartition = LeU16::Of(10);
  s.lineColour = colours::kRed;
  s.markColour = colours::kGrey;
  s.backgroundColour = colours::kWhite;
  s.customColours.fill(colours::kWhite);
  TPrintLayout& print = s.printLayout;
  // FromValue gives an optional, dereferenced here without a test, so a default put here must be a
  // value Real48 can hold. With the margins below, the frame ends 2 + 16 = 18 cm from the left and
  // 1 + 24 = 25 cm from the top of the printable area.
  print.frameWidth = *Real48::FromValue(16.0L);
  print.frameHeight = *Real48::FromValue(24.0L);
  print.leftMargin = *Real48::FromValue(2.0L);
  print.topMargin = *Real48::FromValue(1.0L);
  // Positive, so LOGFONT takes it as the height of the character cell, not of the character
  // itself.
  print.printFont.height = LeI16::Of(12);
  print.printFont.outPrecision = 3;   // stroke precision
  print.printFont.clipPrecision = 2;  // stroke precision
  print.printFont.quality = 2;        // proof quality
  print.printFont.faceName.Set("Times New Roman");
  print.printTextColour = colours::kBlack;
  print.printLineColour = colours::kBlack;
  s.adcInput = 2;
  s.slopeAnalysis = LeU16::Of(0);
  return s;
}

// All fields are bytes with alignment 1, so the struct's memory is the layout.
void TSettingsRecord::WriteTo(std::span<std::uint8_t, kSize> out) const { std::memcpy(out.data(), this, kSize); }

// Copies without checking ranges, so a stored electrode count or style outside the documented
// values arrives unchanged.
TSettingsRecord TSettingsRecord::ReadFrom(std::span<const std::uint8_t, kSize> in) {
  TSettingsRecord s;
  std::memcpy(&s, in.data(), kSize);
  return s;
}

}  // namespace galvo
