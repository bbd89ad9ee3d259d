#include "config/SettingsRecord.h"

#include <cstddef>
#include <cstring>

namespace galvo {

static_assert(offsetof(TSettingsRecord, markType) == 1);
static_assert(offsetof(TSettingsRecord, axisPartition) == 3);
static_assert(offsetof(TSettingsRecord, lineColour) == 5);
static_assert(offsetof(TSettingsRecord, markColour) == 9);
static_assert(offsetof(TSettingsRecord, backgroundColour) == 13);
static_assert(offsetof(TSettingsRecord, customColours) == 17);
static_assert(offsetof(TSettingsRecord, dialogDirectory) == 81);
static_assert(offsetof(TSettingsRecord, frameWidth) == 149);
static_assert(offsetof(TSettingsRecord, frameHeight) == 155);
static_assert(offsetof(TSettingsRecord, leftMargin) == 161);
static_assert(offsetof(TSettingsRecord, topMargin) == 167);
static_assert(offsetof(TSettingsRecord, printFont) == 173);
static_assert(offsetof(TSettingsRecord, printTextColour) == 223);
static_assert(offsetof(TSettingsRecord, printLineColour) == 227);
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
  s.frameWidth = *Real48::FromValue(16.0L);
  s.frameHeight = *Real48::FromValue(24.0L);
  s.leftMargin = *Real48::FromValue(2.0L);
  s.topMargin = *Real48::FromValue(1.0L);
  s.printFont.height = LeI16::Of(12);
  s.printFont.outPrecision = 3;   // stroke precision
  s.printFont.clipPrecision = 2;  // stroke precision
  s.printFont.quality = 2;        // proof quality
  s.printFont.faceName.Set("Times New Roman");
  s.printTextColour = colours::kBlack;
  s.printLineColour = colours::kBlack;
  s.adcInput = 2;
  s.slopeAnalysis = LeU16::Of(0);
  return s;
}

// All fields are bytes with alignment 1, so the struct's memory is the layout.
void TSettingsRecord::WriteTo(std::span<std::uint8_t, kSize> out) const {
  std::memcpy(out.data(), this, kSize);
}

TSettingsRecord TSettingsRecord::ReadFrom(std::span<const std::uint8_t, kSize> in) {
  TSettingsRecord s;
  std::memcpy(&s, in.data(), kSize);
  return s;
}

}  // namespace galvo
