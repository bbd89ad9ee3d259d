// What a window surface reports as damaged: every pixel an operation changed
// lies inside it, whatever the pen, clip and operation; and a curve's new
// segment damages its own few pixels, not the window.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace galvo::test
