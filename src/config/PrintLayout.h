#pragma once
// The print layout block of the settings: the printed frame's size and
// margins in centimetres, the print font with its colour and the colour of
// the printed curve. 82 bytes at offset 149 of the settings, taken and
// given back whole by Page setup and read whole by each print.

#include <cstdint>

#include "config/LogFont.h"
#include "core/Colour.h"
#include "core/Real48.h"

namespace galvo {

struct TPrintLayout {
  static constexpr std::size_t kSize = 82;

  Real48 frameWidth;        // 0, cm
  Real48 frameHeight;       // 6, cm
  Real48 leftMargin;        // 12, cm, from the printable area's left edge
  Real48 topMargin;         // 18, cm, from its top edge
  TLogFont printFont;       // 24
  TColour printTextColour;  // 74
  TColour printLineColour;  // 78

  friend bool operator==(const TPrintLayout&, const TPrintLayout&) = default;
};
static_assert(sizeof(TPrintLayout) == TPrintLayout::kSize);
static_assert(alignof(TPrintLayout) == 1);

}  // namespace galvo
