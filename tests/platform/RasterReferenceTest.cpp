// The rasteriser's fast paths (lines wholly inside the clip, solid and
// patterned pens, block fills) against a straightforward pixel-by-pixel
// reference of the same rules, over many random polylines, pens, clips and
// fills.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "RasterTestSupport.h"

namespace galvo::test {
namespace {

constexpr std::uint32_t kInvert = 0x00FFFFFFu;

// What the reference needs to know of the surface, kept by hand.
struct ReferenceState {
  TPen pen{};
  RasterOp op = RasterOp::Copy;
  TColour background = colours::kWhite;
  bool opaque = true;
  std::optional<TRect> clip;
  TPoint position{};
  long long phase = 0;
};

TRect ClipOf(const ReferenceState& s, const PixelBuffer& b) {
  TRect r{0, 0, b.width(), b.height()};
  if (s.clip) {
    r.left = std::max(r.left, s.clip->left);
    r.top = std::max(r.top, s.clip->top);
    r.right = std::min(r.right, s.clip->right);
    r.bottom = std::min(r.bottom, s.clip->bottom);
  }
  return r;
}

void Paint(PixelBuffer& b, const ReferenceState& s, int x, int y, bool on) {
  if (!on && !s.opaque) return;
  std::uint32_t& pixel = b.row(y)[x];
  if (s.op == RasterOp::Invert)
    pixel ^= kInvert;
  else
    pixel = on ? s.pen.colour.Argb() : s.background.Argb();
}

// Step i lights (major0 + i * majorSign, NearestTiesDown(minor0 * n + i * dMinor, n)),
// the nearest pixel to the true line, the smaller coordinate on a tie.
void ReferenceLineTo(PixelBuffer& b, ReferenceState& s, TPoint to) {
  const TPoint from = s.position;
  s.position = to;
  if (s.pen.style == PenStyle::Null) return;
  const Wide dx = Wide{to.x} - from.x, dy = Wide{to.y} - from.y;
  const Wide adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const Wide n = xMajor ? adx : ady;
  const TRect clip = ClipOf(s, b);
  const int width = std::max(s.pen.width, 1);
  int on = 1, period = 1;
  if (width == 1 && s.pen.style == PenStyle::Dot) on = 1, period = 2;
  if (width == 1 && s.pen.style == PenStyle::Dash) on = 18, period = 24;
  if (n > 0 && clip.left < clip.right && clip.top < clip.bottom) {
    const Wide major0 = xMajor ? from.x : from.y;
    const Wide minor0 = xMajor ? from.y : from.x;
    const Wide dMajor = xMajor ? dx : dy;
    const Wide dMinor = xMajor ? dy : dx;
    const Wide lo = xMajor ? clip.left : clip.top;
    const Wide hi = xMajor ? clip.right : clip.bottom;
    // Only the steps whose major coordinate is inside the clip can light
    // anything; every one of them is checked on its own.
    Wide first = dMajor > 0 ? lo - major0 : major0 - (hi - 1);
    Wide last = dMajor > 0 ? hi - 1 - major0 : major0 - lo;
    first = std::max<Wide>(first, 0);
    last = std::min<Wide>(last, n - 1);
    for (Wide i = first; i <= last; ++i) {
      const Wide major = major0 + (dMajor > 0 ? i : -i);
      const Wide minor = NearestTiesDown(minor0 * n + i * dMinor, n);
      const int before = (width - 1) / 2, after = width / 2;
      for (Wide m = minor - before; m <= minor + after; ++m) {
        const Wide x = xMajor ? major : m, y = xMajor ? m : major;
        if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
        Paint(b, s, static_cast<int>(x), static_cast<int>(y), (s.phase + static_cast<long long>(i)) % period < on);
      }
    }
  }
  if (width == 1) s.phase = static_cast<long long>((s.phase + n) % period);
}

void ReferenceFill(PixelBuffer& b, const ReferenceState& s, const TRect& r, std::optional<TColour> colour) {
  const TRect clip = ClipOf(s, b);
  for (int y = std::max(r.top, clip.top); y < std::min(r.bottom, clip.bottom); ++y)
    for (int x = std::max(r.left, clip.left); x < std::min(r.right, clip.right); ++x)
      b.row(y)[x] = colour ? colour->Argb() : b.row(y)[x] ^ kInvert;
}

class Scenario {
 public:
  explicit Scenario(unsigned seed) : rng_(seed) {}

  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool OneIn(int k) { return Between(1, k) == 1; }

  // Mostly small steps inside the buffer (the curve's case), some across the
  // edges, a few far away.
  int Coordinate(int size) {
    switch (Between(0, 9)) {
      case 0: return Between(INT_MIN, INT_MAX);
      case 1: return Between(-100000, 100000);
      case 2:
      case 3: return Between(-8, size + 8);
      default: return Between(0, size - 1);
    }
  }
  TColour Colour() {
    if (OneIn(3)) return colours::kWhite;  // the colour whose bytes are all equal
    return TColour::Rgb(static_cast<std::uint8_t>(Between(0, 255)), static_cast<std::uint8_t>(Between(0, 255)),
                        static_cast<std::uint8_t>(Between(0, 255)));
  }
  TPen Pen() {
    static constexpr PenStyle kStyles[] = {PenStyle::Solid, PenStyle::Solid, PenStyle::Dash, PenStyle::Dot,
                                           PenStyle::Null};
    return TPen{kStyles[Between(0, 4)], OneIn(6) ? Between(0, 5) : 1, Colour()};
  }
  TRect Rect(int w, int h) { return {Coordinate(w), Coordinate(h), Coordinate(w), Coordinate(h)}; }

 private:
  std::mt19937 rng_;
};

TEST(RasterReference, RandomDrawingMatchesThePixelByPixelRules) {
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    Scenario random(seed);
    const int w = random.Between(1, 90), h = random.Between(1, 70);
    Canvas canvas(w, h);
    PixelBuffer expected(w, h);
    ReferenceState state;
    RasterSurface& surface = canvas.surface;
    for (int op = random.Between(1, 80); op > 0; --op) {
      switch (random.Between(0, 15)) {
        case 0: {
          const TPen pen = random.Pen();
          surface.SelectPen(pen);
          state.pen = pen;
          break;
        }
        case 1: {
          const RasterOp rop = random.OneIn(3) ? RasterOp::Invert : RasterOp::Copy;
          surface.SetRasterOp(rop);
          state.op = rop;
          break;
        }
        case 2: {
          const bool opaque = !random.OneIn(3);
          surface.SetBackgroundOpaque(opaque);
          state.opaque = opaque;
          break;
        }
        case 3: {
          const TColour c = random.Colour();
          surface.SetBackgroundColour(c);
          state.background = c;
          break;
        }
        case 4: {
          if (random.OneIn(3)) {
            surface.ClearClip();
            state.clip.reset();
          } else {
            const TRect clip{random.Between(-5, w), random.Between(-5, h), random.Between(0, w + 5),
                             random.Between(0, h + 5)};
            surface.SetClip(clip);
            state.clip = clip;
          }
          break;
        }
        case 5: {
          const TPoint p{random.Coordinate(w), random.Coordinate(h)};
          surface.MoveTo(p.x, p.y);
          state.position = p;
          state.phase = 0;
          break;
        }
        case 6: {
          const TRect r = random.Rect(w, h);
          const TColour c = random.Colour();
          surface.FillRect(r, c);
          ReferenceFill(expected, state, r, c);
          break;
        }
        case 7: {
          const TRect r = random.Rect(w, h);
          surface.InvertRect(r);
          ReferenceFill(expected, state, r, std::nullopt);
          break;
        }
        case 8: {
          const TPoint p{random.Coordinate(w), random.Coordinate(h)};
          surface.LineTo(p.x, p.y);
          ReferenceLineTo(expected, state, p);
          break;
        }
        default: {  // a curve's short segment
          const TPoint p{state.position.x + random.Between(-3, 3), state.position.y + random.Between(-3, 3)};
          surface.LineTo(p.x, p.y);
          ReferenceLineTo(expected, state, p);
          break;
        }
      }
      ASSERT_EQ(surface.CurrentPosition(), state.position) << "seed " << seed;
    }
    const std::vector<std::uint32_t> got(canvas.buffer.data(), canvas.buffer.data() + w * h);
    const std::vector<std::uint32_t> want(expected.data(), expected.data() + w * h);
    ASSERT_EQ(got, want) << "seed " << seed;
  }
}

// Long lines through a small clip, from far outside: the clipped planning
// (bisection, past 2^30 steps products beyond 64 bits) against the reference.
TEST(RasterReference, FarLinesThroughTheClipMatchThePixelByPixelRules) {
  Scenario random(99);
  for (int k = 0; k < 400; ++k) {
    Canvas canvas(40, 30);
    PixelBuffer expected(40, 30);
    ReferenceState state;
    state.pen = TPen{k % 3 == 0 ? PenStyle::Dash : (k % 3 == 1 ? PenStyle::Dot : PenStyle::Solid), 1, colours::kBlack};
    canvas.surface.SelectPen(state.pen);
    // Up to 2^32 steps with a minor distance as large: products of the
    // stepping beyond 64 bits. Flat, steep and diagonal.
    constexpr int kFar = INT_MAX - 100;
    const int xFar = k % 3 == 1 ? 3000000 : kFar;
    const int yFar = k % 3 == 2 ? 3000000 : kFar;
    const TPoint a{random.Between(-xFar, xFar), random.Between(-yFar, yFar)};
    // Through a point of the buffer (the far end mirrors the near one), so
    // that something is visible.
    const TPoint via{random.Between(0, 39), random.Between(0, 29)};
    const TPoint b{2 * via.x - a.x, 2 * via.y - a.y};
    const TPoint points[] = {a, b, a};
    canvas.surface.MoveTo(a.x, a.y);
    state.position = a;
    for (int i = 1; i < 3; ++i) {
      canvas.surface.LineTo(points[i].x, points[i].y);
      ReferenceLineTo(expected, state, points[i]);
    }
    const std::vector<std::uint32_t> got(canvas.buffer.data(), canvas.buffer.data() + 40 * 30);
    const std::vector<std::uint32_t> want(expected.data(), expected.data() + 40 * 30);
    ASSERT_EQ(got, want) << "line " << k << " from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
  }
}

}  // namespace
}  // namespace galvo::test
