#pragma once
// The pen patterns of the classic desktop, which the graph's grid is drawn
// with and whose look is part of the program: a dotted line lights every
// other pixel (1 on, 1 off), a dashed one 18 pixels on and 6 off. A pattern
// starts "on" at the first pixel after MoveTo and runs on from one LineTo to
// the next. The program's rasteriser and the printed page's painter both
// draw from this one table, so the screen and the page light the same
// pixels.

#include "platform/Surface.h"

namespace galvo {

struct TPenPattern {
  int on = 1;
  int period = 1;  // on == period: solid
};

constexpr TPenPattern PenPatternOf(PenStyle style) {
  switch (style) {
    case PenStyle::Dot: return {1, 2};
    case PenStyle::Dash: return {18, 24};
    case PenStyle::Solid:
    case PenStyle::Null: break;
  }
  return {1, 1};
}

}  // namespace galvo
