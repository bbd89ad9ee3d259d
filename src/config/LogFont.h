#pragma once
// The print font as the settings keep it: the 50-byte LOGFONT of the
// desktop's font chooser, 16-bit fields little-endian, face name a
// NUL-ended text of at most 31 characters.

#include <cstdint>

#include "core/FixedText.h"
#include "core/LittleEndian.h"

namespace galvo {

struct TLogFont {
  static constexpr std::size_t kSize = 50;

  LeI16 height;                     // 0, logical units; negative: character height
  LeI16 width;                      // 2
  LeI16 escapement;                 // 4, tenths of a degree
  LeI16 orientation;                // 6
  LeI16 weight;                     // 8, 0 = the default weight
  std::uint8_t italic = 0;          // 10
  std::uint8_t underline = 0;       // 11
  std::uint8_t strikeOut = 0;       // 12
  std::uint8_t charSet = 0;         // 13, 0 = ANSI
  std::uint8_t outPrecision = 0;    // 14
  std::uint8_t clipPrecision = 0;   // 15
  std::uint8_t quality = 0;         // 16
  std::uint8_t pitchAndFamily = 0;  // 17
  FixedText<32> faceName;           // 18

  friend bool operator==(const TLogFont&, const TLogFont&) = default;
};
static_assert(sizeof(TLogFont) == TLogFont::kSize);
static_assert(alignof(TLogFont) == 1);

}  // namespace galvo
