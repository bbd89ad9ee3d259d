// What a window surface reports as damaged: every pixel an operation changed
// lies inside it, whatever the pen, clip and operation; and a curve's new
// segment damages its own few pixels, not the window; a growing curve is
// shown in pieces that never overlap, and nothing drawn stays unshown.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "RasterTestSupport.h"
#include "platform/DamageSurface.h"

namespace galvo::test {
namespace {

class RandomDrawing {
 public:
  explicit RandomDrawing(unsigned seed) : rng_(seed) {}
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool OneIn(int n) { return Between(0, n - 1) == 0; }
  // Mostly on the canvas, sometimes far off it.
  int Coordinate(int size) { return OneIn(8) ? Between(-4000, 4000) : Between(-8, size + 8); }
  TRect Rect(int w, int h) { return {Coordinate(w), Coordinate(h), Coordinate(w), Coordinate(h)}; }
  TColour Colour() {
    return TColour::Rgb(static_cast<std::uint8_t>(Between(0, 255)), static_cast<std::uint8_t>(Between(0, 255)),
                        static_cast<std::uint8_t>(Between(0, 255)));
  }

 private:
  std::mt19937 rng_;
};

std::string Text(RandomDrawing& random) {
  static const char* const kTexts[] = {"0 s", "1.000 V", "jg|Wq", "-0.84 V   ", "", "Measuring"};
  return kTexts[random.Between(0, 5)];
}

TEST(DamageSurface, EveryChangedPixelIsInsideTheDamage) {
  constexpr PenStyle kStyles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::Null};
  for (unsigned seed = 1; seed <= 400; ++seed) {
    RandomDrawing random(seed);
    const int w = random.Between(1, 120), h = random.Between(1, 80);
    Canvas canvas(w, h);
    TDamage damage;
    DamageSurface surface(canvas.surface, damage);
    for (int op = random.Between(1, 60); op > 0; --op) {
      const std::vector<std::uint32_t> before(canvas.buffer.data(), canvas.buffer.data() + w * h);
      const int kind = random.Between(0, 13);
      switch (kind) {
        case 0: surface.SelectPen({kStyles[random.Between(0, 3)], random.Between(0, 6), random.Colour()}); break;
        case 1: surface.SetRasterOp(random.OneIn(3) ? RasterOp::Invert : RasterOp::Copy); break;
        case 2: surface.SetBackgroundOpaque(!random.OneIn(3)); break;
        case 3:
          if (random.OneIn(3))
            surface.ClearClip();
          else
            surface.SetClip(random.Rect(w, h));
          break;
        case 4: surface.MoveTo(random.Coordinate(w), random.Coordinate(h)); break;
        case 5: surface.Rectangle(random.Rect(w, h)); break;
        case 6: surface.FillRect(random.Rect(w, h), random.Colour()); break;
        case 7: surface.FrameRect(random.Rect(w, h), random.Colour()); break;
        case 8: surface.InvertRect(random.Rect(w, h)); break;
        case 9:
          surface.DrawTextInBox(random.Rect(w, h), Text(random), random.OneIn(2) ? TextAlign::Left : TextAlign::Right);
          break;
        case 10: surface.TextOut(random.Coordinate(w), random.Coordinate(h), Text(random)); break;
        case 11: surface.LineTo(random.Coordinate(w), random.Coordinate(h)); break;
        default: {
          const TPoint at = surface.CurrentPosition();
          surface.LineTo(at.x + random.Between(-3, 3), at.y + random.Between(-3, 3));
          break;
        }
      }
      const TRect area = damage.Take();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (canvas.buffer.at(x, y) != before[static_cast<std::size_t>(y) * w + x]) {
            ASSERT_TRUE(area.Contains(x, y)) << "seed " << seed << ", operation " << kind << ": (" << x << ", " << y
                                             << ") changed outside the damage";
          }
    }
  }
}

TEST(DamageSurface, ACurveSegmentDamagesItsOwnPixels) {
  Canvas canvas(800, 600);
  TDamage damage;
  DamageSurface surface(canvas.surface, damage);
  surface.SetClip({70, 70, 780, 575});
  surface.SelectPen({PenStyle::Solid, 1, colours::kRed});
  surface.MoveTo(300, 200);
  surface.LineTo(302, 199);
  EXPECT_EQ(damage.Take(), (TRect{300, 199, 303, 201}));
  surface.MoveTo(60, 100);  // reaching out of the clip
  surface.LineTo(75, 100);
  EXPECT_EQ(damage.Take(), (TRect{70, 100, 76, 101}));
  surface.SelectPen({PenStyle::Solid, 3, colours::kRed});
  surface.LineTo(75, 110);
  EXPECT_EQ(damage.Take(), (TRect{74, 99, 77, 112}));
  surface.SelectPen({PenStyle::Null, 1, colours::kRed});
  surface.LineTo(200, 300);
  EXPECT_TRUE(damage.Empty()) << "a null pen draws nothing";
  surface.ClearClip();
  surface.FillRect({-10, 590, 900, 700}, colours::kWhite);
  EXPECT_EQ(damage.Take(), (TRect{0, 590, 800, 600}));
}

// A live curve shown every few segments: each showing leaves out the
// columns the next segment draws into again, no two showings overlap while
// the curve grows to the right (even with many segments in one column), and
// every pixel drawn is shown by the next showing or stays damaged until one
// shows it. A jump back to the left may
// overlap (the display is then waited for); nothing is lost either way.
TEST(DamageSurface, AGrowingCurveIsShownInPiecesThatNeverOverlap) {
  struct Case {
    int penWidth;
    int segmentsPerShowing;
    int segmentsPerColumn;  // on average: a long run puts many points in a column
    bool jumpsBack;
  };
  const Case cases[] = {{1, 10, 1, false}, {1, 1, 2, false},  {2, 4, 3, false},
                        {3, 7, 1, false},  {1, 3, 40, false}, {1, 5, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pen " + std::to_string(c.penWidth) + ", shown every " + std::to_string(c.segmentsPerShowing) + ", " +
                 std::to_string(c.segmentsPerColumn) + " a column");
    RandomDrawing random(static_cast<unsigned>(c.penWidth * 100 + c.segmentsPerShowing * 10 + c.segmentsPerColumn));
    constexpr int w = 300, h = 120;
    Canvas canvas(w, h);
    TDamage damage;
    DamageSurface surface(canvas.surface, damage);
    surface.SetClip({10, 10, 290, 110});
    surface.SelectPen({PenStyle::Solid, c.penWidth, colours::kRed});
    std::vector<std::uint32_t> shownAt(canvas.buffer.data(), canvas.buffer.data() + w * h);
    std::vector<TRect> shown;
    bool overlapAllowed = false;
    const auto show = [&](TRect r) {
      for (const TRect& before : shown) {
        const bool overlaps =
            r.left < before.right && before.left < r.right && r.top < before.bottom && before.top < r.bottom;
        EXPECT_TRUE(overlapAllowed || !overlaps) << "a showing overlaps an earlier one";
      }
      if (r.left < r.right && r.top < r.bottom) shown.push_back(r);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * w + x;
          if (r.Contains(x, y)) shownAt[i] = canvas.buffer.at(x, y);
          if (shownAt[i] != canvas.buffer.at(x, y)) {
            ASSERT_TRUE(damage.Area().Contains(x, y)) << "(" << x << ", " << y << ") drawn, not shown, not damaged";
          }
        }
    };
    int x = 12, y = 60;
    surface.MoveTo(x, y);
    for (int segment = 1; segment <= 200; ++segment) {
      if (c.jumpsBack && segment == 120) {
        x = 40;  // a second curve from the left
        surface.MoveTo(x, y);
        overlapAllowed = true;
      }
      if (random.OneIn(c.segmentsPerColumn)) x += random.Between(1, 2);
      y = std::clamp(y + random.Between(-9, 9), 0, h - 1);  // often steep
      surface.LineTo(x, y);
      if (segment % c.segmentsPerShowing == 0) show(damage.TakeSettled());
    }
    // The curve stopped: its open end is shown at the latest by the second
    // showing from here.
    show(damage.TakeSettled());
    show(damage.TakeSettled());
    EXPECT_TRUE(damage.Empty());
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(shownAt[static_cast<std::size_t>(i)], canvas.buffer.data()[i]);
  }
}

}  // namespace
}  // namespace galvo::test
