#pragma once
// The headless host's built-in font: 5 x 7 glyphs in 6 x 10 cells.

#include <array>
#include <cstdint>

namespace galvo {

inline constexpr int kHeadlessCellWidth = 6;
inline constexpr int kHeadlessCellHeight = 10;
inline constexpr int kHeadlessGlyphWidth = 5;
inline constexpr int kHeadlessGlyphHeight = 7;
inline constexpr int kHeadlessGlyphTop = 1;  // blank row above the glyph

// Five columns, left to right; bit 0 of a column is the glyph's top row.
// Characters outside printable ASCII get a hollow box, so every byte of a
// text leaves a mark that tests can see.
std::array<std::uint8_t, kHeadlessGlyphWidth> HeadlessGlyph(unsigned char c);

}  // namespace galvo
