#pragma once
// The pixels of one cosmetic line, clipped before stepping.
//
// A line from `from` to `to` lights max(|dx|, |dy|) pixels: one per column
// for lines flatter than 45 degrees, one per row for steeper ones, the end
// pixel excluded. The minor coordinate of step i is the nearest one to the
// true line; where the line passes exactly half-way between two pixels the
// one with the smaller coordinate (upper, or left) is lit, which is the
// diamond rule the desktop's display drivers follow. The pixel of step i
// depends on i alone, so a line cut by the clip lights exactly the pixels
// of the whole line that fall inside it, and styled patterns keep their
// place.
//
// Clipping works on the step index: the visible steps are found from the
// clip rectangle by arithmetic and a bisection on the (monotonic) minor
// offset, so a line to (1000000, 5) costs what its visible part costs.

#include <algorithm>
#include <cstdint>

#include "platform/Geometry.h"

namespace galvo {

__extension__ typedef __int128 LineWide;

struct TLineSteps {
  std::int64_t count = 0;  // pixels of the whole line (the pattern advances by this)
};

// Calls plot(x, y, step, xMajor) for each visible step, in drawing order.
// `spanBefore` / `spanAfter` widen the clip along the minor axis, for pens
// that paint a short run of pixels across the line at every step (plot then
// clips the run itself); 0 for one-pixel lines.
template <class Plot>
TLineSteps WalkLine(TPoint from, TPoint to, const TRect& clip, int spanBefore, int spanAfter,
                    Plot&& plot) {
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const std::int64_t n = xMajor ? adx : ady;  // steps, end pixel excluded
  if (n == 0) return {0};
  const std::int64_t a = xMajor ? ady : adx;  // minor distance
  const std::int64_t majorStart = xMajor ? from.x : from.y;
  const std::int64_t minorStart = xMajor ? from.y : from.x;
  const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  // Ties go to the smaller coordinate: moving towards larger coordinates the
  // offset rounds half down, moving towards smaller ones it rounds half up.
  const std::int64_t tieAdjust = minorSign > 0 ? 1 : 0;
  const std::int64_t twiceN = 2 * n;
  auto offsetAt = [&](std::int64_t i) {
    const LineWide numerator = LineWide{2} * i * a + n - tieAdjust;
    return static_cast<std::int64_t>(numerator / twiceN);
  };

  const std::int64_t majorLo = xMajor ? clip.left : clip.top;
  const std::int64_t majorHi = (xMajor ? clip.right : clip.bottom) - std::int64_t{1};
  const std::int64_t minorLo = (xMajor ? clip.top : clip.left) - std::int64_t{spanAfter};
  const std::int64_t minorHi = (xMajor ? clip.bottom : clip.right) - std::int64_t{1} + spanBefore;
  if (majorLo > majorHi || minorLo > minorHi) return {n};

  // Steps whose major coordinate lies in the clip.
  std::int64_t first = 0;
  std::int64_t last = n - 1;
  if (majorSign > 0) {
    first = std::max(first, majorLo - majorStart);
    last = std::min(last, majorHi - majorStart);
  } else {
    first = std::max(first, majorStart - majorHi);
    last = std::min(last, majorStart - majorLo);
  }
  if (first > last) return {n};

  // Offsets whose minor coordinate lies in the (widened) clip.
  const std::int64_t offsetLo = minorSign > 0 ? minorLo - minorStart : minorStart - minorHi;
  const std::int64_t offsetHi = minorSign > 0 ? minorHi - minorStart : minorStart - minorLo;
  if (offsetHi < 0 || offsetLo > a) return {n};
  if (offsetAt(first) < offsetLo) {
    std::int64_t lo = first, hi = last + 1;  // first step with offset >= offsetLo
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (offsetAt(mid) >= offsetLo) hi = mid; else lo = mid + 1;
    }
    first = lo;
  }
  if (first > last) return {n};
  if (offsetAt(last) > offsetHi) {
    std::int64_t lo = first - 1, hi = last;  // last step with offset <= offsetHi
    while (lo < hi) {
      const std::int64_t mid = hi - (hi - lo) / 2;
      if (offsetAt(mid) <= offsetHi) lo = mid; else hi = mid - 1;
    }
    last = lo;
  }
  if (first > last) return {n};

  // Incremental stepping from the first visible step.
  const LineWide startNumerator = LineWide{2} * first * a + n - tieAdjust;
  std::int64_t offset = static_cast<std::int64_t>(startNumerator / twiceN);
  std::int64_t remainder = static_cast<std::int64_t>(startNumerator % twiceN);
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = majorStart + majorSign * i;
    const std::int64_t minor = minorStart + minorSign * offset;
    if (xMajor) plot(major, minor, i, true); else plot(minor, major, i, false);
    remainder += 2 * a;
    if (remainder >= twiceN) {
      remainder -= twiceN;
      ++offset;
    }
  }
  return {n};
}

}  // namespace galvo
