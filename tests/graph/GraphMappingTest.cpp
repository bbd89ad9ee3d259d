/*
 * Checks how times and potentials become pixels and back, and how the graph rectangle and the pens
 * are derived. A mapping takes its scale factors from a rectangle and two axes; X and Y then round
 * an offset from the left or bottom edge, while T and U go the other way. Most mapping tests build
 * one directly through the helpers Axis and Mapping. The view tests call Resize first, which sets
 * the rectangle but fixes no scale factors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph/GraphStyle.h"
#include "graph/GraphView.h"
#include "units/AxisScale.h"

namespace galvo {
namespace {

// Both bounds must fit a Real48, because the conversion result is dereferenced without a check.
TAxisScale Axis(Extended minimum, Extended maximum) {
  TAxisScale a;
  a.minimum = *Real48::FromValue(minimum);
  a.maximum = *Real48::FromValue(maximum);
  return a;
}

// A view whose rectangle is `width` x `height` pixels inside, with the scale
// factors fixed for the two axes as a frame fixes them.
TGraphMapping Mapping(int width, int height, const TAxisScale& time, const TAxisScale& potential) {
  // The size is the distance between the edges, so the right edge is kLeft + width and the scale
  // factor is width divided by the time span.
  const TRect rect{TGraphView::kLeft, TGraphView::kTop, TGraphView::kLeft + width, TGraphView::kTop + height};
  return TGraphMapping(rect, time, potential);
}

TEST(GraphRect, ResizeRule) {
  struct Case {
    int width, height;
    TRect expected;
  };
  // The right edge is the width less 20 and the bottom the height less 25: 990 x 600 gives 970 and
  // 575. They never go below 100 and 80, which also covers zero and negative sizes, nor above
  // 32767.
  const Case cases[] = {
      {990, 600, {70, 70, 970, 575}},
      {640, 480, {70, 70, 620, 455}},
      {121, 106, {70, 70, 101, 81}},  // one pixel above both minimums
      {120, 105, {70, 70, 100, 80}},  // exactly at them
      {100, 80, {70, 70, 100, 80}},
      {0, 0, {70, 70, 100, 80}},
      {-50, -10, {70, 70, 100, 80}},
      {2000, 90, {70, 70, 1980, 80}},           // each minimum on its own
      {100000, 70000, {70, 70, 32767, 32767}},  // kept in 16-bit coordinates
  };
  for (const Case& c : cases) {
    TGraphView view;
    view.Resize(c.width, c.height);
    EXPECT_EQ(view.GraphRect(), c.expected) << c.width << " x " << c.height;
  }
}

TEST(GraphMapping, ScaleFactorsAreStoredAsReal48) {
  // 900 / 7 has no exact Real48: the stored factor is the rounded one.
  const TGraphMapping m = Mapping(900, 500, Axis(0, 7), Axis(-1, 2));
  EXPECT_EQ(m.XScale(), *Real48::FromValue(900.0L / 7.0L));
  EXPECT_EQ(m.YScale(), *Real48::FromValue(500.0L / 3.0L));
  EXPECT_EQ(Mapping(900, 500, Axis(0, 100), Axis(0, 1)).XScale().Value(), 9.0L);

  // A quotient beyond the Real48 range saturates instead of failing.
  const TGraphMapping tiny = Mapping(900, 500, Axis(0, 100), Axis(0, 1e-38L));
  EXPECT_EQ(tiny.YScale(), Real48::FromValueSaturating(kReal48Limit));
  EXPECT_EQ(tiny.Y(0), TGraphView::kTop + 500);
  EXPECT_EQ(tiny.Y(1), -kPixelLimit);
}

TEST(GraphMapping, RoundsHalvesToEven) {
  // One pixel per second and ten pixels per volt: products land on halves.
  const TGraphMapping m = Mapping(100, 100, Axis(0, 100), Axis(0, 10));
  const int left = TGraphView::kLeft;
  const int bottom = TGraphView::kTop + 100;
  struct Case {
    Extended value;
    int offset;
  };
  // 2.5 going to 2 rules out rounding halves up, and 3.5 going to 4 rules out cutting them off.
  // The negative values show the same rule on the other side of zero.
  const Case cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {3.5L, 4}, {2.4L, 2}, {2.6L, 3}, {-2.5L, -2}, {-3.5L, -4}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.X(c.value), left + c.offset) << c.value;
    // Ten pixels per volt make value / 10 the same offset as on the time axis, subtracted because
    // pixel rows grow downward.
    EXPECT_EQ(m.Y(c.value / 10), bottom - c.offset) << c.value;
  }
}

TEST(GraphMapping, FarPointsGiveTheLimitNeverAnError) {
  const TGraphMapping m = Mapping(900, 500, Axis(0, 100), Axis(-1, 1));
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  struct Case {
    const char* what;
    Extended t;
    int x;
  };
  // The limit applies to the finished coordinate, not the offset: (32767 - 70) / 9 s gives an
  // offset of 32697, which with the left edge at 70 comes to exactly 32767.
  const Case cases[] = {
      {"1e6 s", 1e6L, kPixelLimit},
      {"-1e6 s", -1e6L, -kPixelLimit},
      {"just inside the limit", (kPixelLimit - 70) / 9.0L, kPixelLimit},
      {"beyond any integer", 1e30L, kPixelLimit},
      {"beyond int64 and Real48", 1e4000L, kPixelLimit},
      {"minus beyond any integer", -1e4000L, -kPixelLimit},
      {"infinity", inf, kPixelLimit},
      {"minus infinity", -inf, -kPixelLimit},
      // No place on the graph: put where the clipping removes it.
      {"not a number", nan, kPixelLimit},
  };
  for (const Case& c : cases) EXPECT_EQ(m.X(c.t), c.x) << c.what;
  // The potential axis grows upward: far above is -32767.
  EXPECT_EQ(m.Y(1e30L), -kPixelLimit);
  EXPECT_EQ(m.Y(-1e30L), kPixelLimit);
  EXPECT_EQ(m.Y(1e4000L), -kPixelLimit);
  // Not a number gives the positive limit on both axes; the sign flip of the potential axis does
  // not apply to it.
  EXPECT_EQ(m.Y(nan), kPixelLimit);
}

TEST(GraphMapping, ReversedAxisMirrorsThePlot) {
  const TGraphMapping normal = Mapping(900, 500, Axis(0, 100), Axis(-1, 1));
  const TGraphMapping reversed = Mapping(900, 500, Axis(100, 0), Axis(1, -1));
  EXPECT_EQ(reversed.XScale().Value(), -9.0L);
  EXPECT_EQ(reversed.YScale().Value(), -250.0L);
  const TRect& r = normal.Rect();
  // Mirrored pixels add up to left + right, outside the rectangle too: 150 s lies at 70 + 1350 =
  // 1420 normally and at 70 - 450 = -380 reversed, together 1040 = 70 + 970.
  for (Extended t : {0.0L, 12.3L, 50.0L, 77.7L, 100.0L, 150.0L})
    EXPECT_EQ(reversed.X(t), r.left + r.right - normal.X(t)) << t;
  for (Extended u : {-1.0L, -0.3L, 0.0L, 0.41L, 1.0L}) EXPECT_EQ(reversed.Y(u), r.top + r.bottom - normal.Y(u)) << u;
}

TEST(GraphMapping, InverseRoundTripsEveryPixel) {
  const struct {
    TAxisScale time, potential;
  } axes[] = {
      {Axis(0, 100), Axis(-1, 1)},
      {Axis(0.3L, 7.1L), Axis(0.5L, 1.5L)},
      {Axis(100, -20), Axis(2e-3L, -3e-3L)},
  };
  for (const auto& a : axes) {
    // Sizes such as 901 over 100 s give factors without an exact binary form, so the round trip
    // meets a rounded scale.
    const TGraphMapping m = Mapping(901, 487, a.time, a.potential);
    const TRect& r = m.Rect();
    // The edges must return the axis bounds exactly, despite the rounded factor. Between them one
    // pixel of difference is allowed.
    EXPECT_EQ(m.T(r.left), a.time.minimum.Value());
    EXPECT_EQ(m.T(r.right), a.time.maximum.Value());
    EXPECT_EQ(m.U(r.bottom), a.potential.minimum.Value());
    EXPECT_EQ(m.U(r.top), a.potential.maximum.Value());
    for (int x = r.left; x <= r.right; ++x) ASSERT_NEAR(m.X(m.T(x)), x, 1) << x;
    for (int y = r.top; y <= r.bottom; ++y) ASSERT_NEAR(m.Y(m.U(y)), y, 1) << y;
  }
}

// With no scale factors fixed yet, every value has offset zero and lands on the left or bottom
// edge, here 600 - 25 = 575. The inverse gives 0 instead of dividing by a zero factor.
TEST(GraphView, BeforeTheFirstFrameEverythingMapsToTheCorner) {
  TGraphView view;
  view.Resize(990, 600);
  EXPECT_EQ(view.X(5), TGraphView::kLeft);
  EXPECT_EQ(view.Y(1), 575);
  EXPECT_EQ(view.T(500), 0.0L);
  EXPECT_EQ(view.U(300), 0.0L);
}

TEST(GraphStyle, MarkTypeCodes) {
  const struct {
    int code;
    PenStyle style;
  } cases[] = {{0, PenStyle::Solid},
               {1, PenStyle::Dash},
               {2, PenStyle::Dot},
               {5, PenStyle::Null},
               // Codes the graph setup never stores: the default, dots.
               {3, PenStyle::Dot},
               {4, PenStyle::Dot},
               {6, PenStyle::Dot},
               {-1, PenStyle::Dot},
               {65535, PenStyle::Dot}};
  // Codes without a style of their own, including the gaps 3 and 4 and negative ones, must give
  // dots and never fail.
  for (const auto& c : cases) EXPECT_EQ(MarkTypePenStyle(c.code), c.style) << c.code;

  TGraphStyle style;
  style.line = TColour::Rgb(1, 2, 3);
  // The curve's pen takes only its colour from the setup; it is solid and one pixel wide here.
  const TPen pen = style.CurvePen();
  EXPECT_EQ(pen.style, PenStyle::Solid);
  EXPECT_EQ(pen.width, 1);
  EXPECT_EQ(pen.colour, style.line);
}

}  // namespace
}  // namespace galvo
