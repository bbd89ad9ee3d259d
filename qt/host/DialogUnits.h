#pragma once
// Dialog units to pixels, with the base units of the pinned dialog font
// (host/QtFonts.h): an average character of 6 by 13 pixels, a horizontal unit
// a quarter of its width, a vertical unit an eighth of its height, rounded
// as the classic desktop rounds them (half away from zero).

#include <cmath>

namespace galvo {

inline constexpr int kDialogBaseX = 6;
inline constexpr int kDialogBaseY = 13;

inline int DialogUnitsToPixelsX(int units) { return static_cast<int>(std::lround(units * kDialogBaseX / 4.0)); }
inline int DialogUnitsToPixelsY(int units) { return static_cast<int>(std::lround(units * kDialogBaseY / 8.0)); }

}  // namespace galvo
