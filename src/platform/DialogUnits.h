#pragma once
// Dialog units to pixels, the one rule both hosts place templates by. A
// horizontal unit is a quarter of the dialog font's average character
// width, a vertical unit an eighth of its height, each rounded half away
// from zero as the classic desktop rounds them. Both hosts pin a dialog
// font whose average character is 6 by 13 pixels (qt/host/QtFonts.h, the
// headless font), so a template has the same pixels in either.

#include "platform/Geometry.h"

namespace galvo {

inline constexpr int kDialogBaseX = 6;
inline constexpr int kDialogBaseY = 13;

namespace dialog_units_detail {
// units * base / divisor, to the nearest integer, halves away from zero.
constexpr int Scale(int units, int base, int divisor) {
  const long long scaled = static_cast<long long>(units) * base;
  const long long half = divisor / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / divisor : (scaled - half) / divisor);
}
}  // namespace dialog_units_detail

constexpr int DialogUnitsToPixelsX(int units) { return dialog_units_detail::Scale(units, kDialogBaseX, 4); }
constexpr int DialogUnitsToPixelsY(int units) { return dialog_units_detail::Scale(units, kDialogBaseY, 8); }

// A control's rectangle: position and size are each converted, so a
// control is as wide as its units say wherever it stands.
constexpr TRect DialogUnitsToPixels(int x, int y, int cx, int cy) {
  const int left = DialogUnitsToPixelsX(x);
  const int top = DialogUnitsToPixelsY(y);
  return {left, top, left + DialogUnitsToPixelsX(cx), top + DialogUnitsToPixelsY(cy)};
}

}  // namespace galvo
