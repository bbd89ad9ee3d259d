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
// offset, so a line to (1000000, 5) costs what its visible part costs. A
// line wholly inside the clip, the common case of a curve's short segments,
// needs none of that and no division at all.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/Geometry.h"

namespace galvo {

struct TLineSteps {
  std::int64_t count = 0;  // pixels of the whole line (the pattern advances by this)
};

// The visible steps of one line and the stepping state at the first of
// them. Step first + k lies at (x, y) moved k times by the major step, and
// by the minor step wherever the remainder, increased by `rise` at each
// step, reaches `run` (and is reduced by it).
struct TLineRun {
  std::int64_t count = 0;    // pixels of the whole line
  std::int64_t first = 0;    // index of the first visible step
  std::int64_t visible = 0;  // visible steps from `first` on; 0: none
  std::int64_t x = 0;        // pixel of step `first`
  std::int64_t y = 0;
  bool xMajor = true;
  int majorSign = 1;
  int minorSign = 1;
  std::int64_t rise = 0;       // 2 * minor distance
  std::int64_t run = 0;        // 2 * steps
  std::int64_t remainder = 0;  // at step `first`, 0 <= remainder < run
};

// Up to this many steps every product of the stepping fits 64 bits
// (2 * i * a + n < 2^62); longer lines, which only coordinates far off the
// screen give, take the way of TWideStep.
inline constexpr std::int64_t kLineNarrowSteps = std::int64_t{1} << 30;

// Pixel coordinates are ints, so a line has fewer than 2^32 steps.
static_assert(std::numeric_limits<int>::digits <= 31);

// Offset and remainder of step i of a line of n steps and minor distance a
// (0 <= i < n, 0 <= a <= n, tieAdjust 0 or 1): (2 * i * a + n - tieAdjust)
// divided by 2n. The numerator can pass 2^63, but i * a stays below 2^64;
// with i * a = q * n + r the quotient is q + (2r + n - tieAdjust) / 2n, and
// the remainder is that of the small second term, since 2qn is a multiple
// of 2n.
struct TWideStep {
  std::int64_t offset = 0;
  std::int64_t remainder = 0;
  static TWideStep At(std::int64_t i, std::int64_t a, std::int64_t n, std::int64_t tieAdjust) {
    const std::uint64_t product = static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(a);
    const auto steps = static_cast<std::uint64_t>(n);
    const std::uint64_t rest = 2 * (product % steps) + steps - static_cast<std::uint64_t>(tieAdjust);  // < 3n
    return {static_cast<std::int64_t>(product / steps + rest / (2 * steps)),
            static_cast<std::int64_t>(rest % (2 * steps))};
  }
};

// The line's own numbers, as the planning needs them.
struct TLineShape {
  std::int64_t n = 0;  // steps, end pixel excluded
  std::int64_t a = 0;  // minor distance
  std::int64_t majorStart = 0;
  std::int64_t minorStart = 0;
  std::int64_t tieAdjust = 0;
  bool xMajor = true;
  int majorSign = 1;
  int minorSign = 1;
};

// The clip's bounds along the line's axes, the minor ones widened.
struct TLineBounds {
  std::int64_t majorLo = 0;
  std::int64_t majorHi = 0;
  std::int64_t minorLo = 0;
  std::int64_t minorHi = 0;
};

// A line not wholly inside the clip: the visible steps by arithmetic and
// bisection, and the stepping state at the first of them by division. Kept
// out of line so that PlanLine's common path stays small enough to inline.
[[gnu::noinline]] inline void PlanClippedLine(const TLineShape& line, const TLineBounds& clip, TLineRun& plan) {
  const std::int64_t n = line.n;
  const std::int64_t a = line.a;
  const std::int64_t twiceN = 2 * n;
  const std::int64_t tieAdjust = line.tieAdjust;
  const bool narrow = n <= kLineNarrowSteps;
  auto offsetAt = [&](std::int64_t i) {
    if (narrow) return (2 * i * a + n - tieAdjust) / twiceN;
    return TWideStep::At(i, a, n, tieAdjust).offset;
  };

  // Steps whose major coordinate lies in the clip.
  std::int64_t first = 0;
  std::int64_t last = n - 1;
  if (line.majorSign > 0) {
    first = std::max(first, clip.majorLo - line.majorStart);
    last = std::min(last, clip.majorHi - line.majorStart);
  } else {
    first = std::max(first, line.majorStart - clip.majorHi);
    last = std::min(last, line.majorStart - clip.majorLo);
  }
  if (first > last) return;

  // Offsets whose minor coordinate lies in the (widened) clip.
  const std::int64_t offsetLo = line.minorSign > 0 ? clip.minorLo - line.minorStart : line.minorStart - clip.minorHi;
  const std::int64_t offsetHi = line.minorSign > 0 ? clip.minorHi - line.minorStart : line.minorStart - clip.minorLo;
  if (offsetHi < 0 || offsetLo > a) return;
  if (offsetAt(first) < offsetLo) {
    std::int64_t lo = first, hi = last + 1;  // first step with offset >= offsetLo
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (offsetAt(mid) >= offsetLo)
        hi = mid;
      else
        lo = mid + 1;
    }
    first = lo;
  }
  if (first > last) return;
  if (offsetAt(last) > offsetHi) {
    std::int64_t lo = first - 1, hi = last;  // last step with offset <= offsetHi
    while (lo < hi) {
      const std::int64_t mid = hi - (hi - lo) / 2;
      if (offsetAt(mid) <= offsetHi)
        lo = mid;
      else
        hi = mid - 1;
    }
    last = lo;
  }
  if (first > last) return;

  std::int64_t offset = 0;
  if (narrow) {
    const std::int64_t startNumerator = 2 * first * a + n - tieAdjust;
    offset = startNumerator / twiceN;
    plan.remainder = startNumerator % twiceN;
  } else {
    const TWideStep step = TWideStep::At(first, a, n, tieAdjust);
    offset = step.offset;
    plan.remainder = step.remainder;
  }
  const std::int64_t major = line.majorStart + line.majorSign * first;
  const std::int64_t minor = line.minorStart + line.minorSign * offset;
  plan.first = first;
  plan.visible = last - first + 1;
  plan.x = line.xMajor ? major : minor;
  plan.y = line.xMajor ? minor : major;
}

// `spanBefore` / `spanAfter` widen the clip along the minor axis, for pens
// that paint a short run of pixels across the line at every step (the
// caller then clips the run itself); 0 for one-pixel lines.
[[gnu::always_inline]] inline TLineRun PlanLine(TPoint from, TPoint to, const TRect& clip, int spanBefore,
                                                int spanAfter) {
  TLineRun plan;
  const std::int64_t dx = std::int64_t{to.x} - from.x;
  const std::int64_t dy = std::int64_t{to.y} - from.y;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  TLineShape line;
  line.xMajor = adx >= ady;
  line.n = line.xMajor ? adx : ady;
  plan.count = line.n;
  if (line.n == 0) return plan;
  line.a = line.xMajor ? ady : adx;
  line.majorStart = line.xMajor ? from.x : from.y;
  line.minorStart = line.xMajor ? from.y : from.x;
  line.majorSign = (line.xMajor ? dx : dy) < 0 ? -1 : 1;
  line.minorSign = (line.xMajor ? dy : dx) < 0 ? -1 : 1;
  // Ties go to the smaller coordinate: moving towards larger coordinates the
  // offset rounds half down, moving towards smaller ones it rounds half up.
  line.tieAdjust = line.minorSign > 0 ? 1 : 0;

  TLineBounds bounds;
  bounds.majorLo = line.xMajor ? clip.left : clip.top;
  bounds.majorHi = (line.xMajor ? clip.right : clip.bottom) - std::int64_t{1};
  bounds.minorLo = (line.xMajor ? clip.top : clip.left) - std::int64_t{spanAfter};
  bounds.minorHi = (line.xMajor ? clip.bottom : clip.right) - std::int64_t{1} + spanBefore;
  if (bounds.majorLo > bounds.majorHi || bounds.minorLo > bounds.minorHi) return plan;

  plan.xMajor = line.xMajor;
  plan.majorSign = line.majorSign;
  plan.minorSign = line.minorSign;
  plan.rise = 2 * line.a;
  plan.run = 2 * line.n;

  // Wholly inside: the steps' major coordinates run from the start to one
  // short of the end, their minor ones stay between the ends' (the offset
  // never exceeds a).
  const std::int64_t majorLast = line.majorStart + line.majorSign * (line.n - 1);
  const std::int64_t minorEnd = line.minorStart + line.minorSign * line.a;
  auto inMajor = [&](std::int64_t v) { return v >= bounds.majorLo && v <= bounds.majorHi; };
  auto inMinor = [&](std::int64_t v) { return v >= bounds.minorLo && v <= bounds.minorHi; };
  if (inMajor(line.majorStart) && inMajor(majorLast) && inMinor(line.minorStart) && inMinor(minorEnd)) {
    plan.visible = line.n;
    plan.x = from.x;
    plan.y = from.y;
    plan.remainder = line.n - line.tieAdjust;  // the offset at step 0 is 0
    return plan;
  }
  PlanClippedLine(line, bounds, plan);
  return plan;
}

// Calls plot(x, y, step, xMajor) for each visible step, in drawing order.
template <class Plot>
TLineSteps WalkLine(TPoint from, TPoint to, const TRect& clip, int spanBefore, int spanAfter, Plot&& plot) {
  const TLineRun plan = PlanLine(from, to, clip, spanBefore, spanAfter);
  std::int64_t major = plan.xMajor ? plan.x : plan.y;
  std::int64_t minor = plan.xMajor ? plan.y : plan.x;
  std::int64_t remainder = plan.remainder;
  for (std::int64_t k = 0; k < plan.visible; ++k) {
    if (plan.xMajor)
      plot(major, minor, plan.first + k, true);
    else
      plot(minor, major, plan.first + k, false);
    major += plan.majorSign;
    remainder += plan.rise;
    if (remainder >= plan.run) {
      remainder -= plan.run;
      minor += plan.minorSign;
    }
  }
  return {plan.count};
}

}  // namespace galvo
