/*
 * Translates between the stored LOGFONT and the font terms of the window library. Loading turns
 * effect bytes into flags and storing turns them back into 0 or 1; PrinterFont builds on the
 * loading step and scales a copy.
 */
#include "print/PrintFont.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Real48.h"
#include "core/Rounding.h"

namespace galvo {
namespace {

// Limits before narrowing, so 40000 becomes 32767 instead of wrapping to a negative height.
std::int16_t Clamp16(std::int64_t v) {
  return static_cast<std::int16_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

TFontChoice FontChoiceOf(const TLogFont& font, TColour colour) {
  TFontChoice choice;
  choice.height = font.height.Get();
  choice.weight = font.weight.Get();
  choice.italic = font.italic != 0;
  choice.underline = font.underline != 0;
  choice.strikeOut = font.strikeOut != 0;
  choice.faceName = font.faceName.Get();
  choice.colour = colour;
  return choice;
}

void StoreFontChoice(const TFontChoice& choice, TLogFont& font) {
  font.height.Set(Clamp16(choice.height));
  font.weight.Set(Clamp16(choice.weight));
  font.italic = choice.italic ? 1 : 0;
  font.underline = choice.underline ? 1 : 0;
  font.strikeOut = choice.strikeOut ? 1 : 0;
  font.faceName.Set(choice.faceName);
}

TFontChoice PrinterFont(const TLogFont& font, TColour colour, int pixelsPerInchY) {
  TFontChoice choice = FontChoiceOf(font, colour);
  // The arithmetic is done in Extended, so no fraction is lost before rounding: height 10 at 600
  // pixels per inch gives 60.
  const Extended scaled = static_cast<Extended>(pixelsPerInchY) * 0.01L * font.height.Get();
  choice.height = Clamp16(RoundHalfEven(scaled));
  return choice;
}

}  // namespace galvo
