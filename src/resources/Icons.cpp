// The program's two icons, drawn once from simple shapes: ICON_1 is the
// window icon, a potential-time curve with its transition on a dotted grid;
// ICON_2 is the cell the instrument drives, a beaker with three electrodes.

#include <cmath>

#include "resources/IconCanvas.h"
#include "resources/Resources.h"

namespace galvo {

namespace {

constexpr unsigned kFrame = 0xFF202020u;
constexpr unsigned kPaper = 0xFFFFFFFFu;
constexpr unsigned kGrid = 0xFFA0A0A0u;
constexpr unsigned kCurve = 0xFFE00000u;

// A rectangle with corners rounded to `radius`, inclusive corners.
void FillRoundRect(IconCanvas& canvas, int left, int top, int right, int bottom, double radius, unsigned argb) {
  const double innerLeft = left + radius, innerRight = right + 1 - radius;
  const double innerTop = top + radius, innerBottom = bottom + 1 - radius;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double dx = px < innerLeft ? innerLeft - px : (px > innerRight ? px - innerRight : 0.0);
      const double dy = py < innerTop ? innerTop - py : (py > innerBottom ? py - innerBottom : 0.0);
      if (dx * dx + dy * dy <= radius * radius) canvas.Plot(x, y, argb);
    }
}

// Potential against time at constant current, 0 at the start and about 1 at
// the end: the quick charging rise, the slow plateau while the reactant lasts,
// the steep rise at the transition time and the upper plateau.
double Chronopotentiogram(double t) {
  return 0.12 * (1.0 - std::exp(-t / 0.04)) + 0.12 + 0.18 * t + 0.58 / (1.0 + std::exp(-(t - 0.65) / 0.045));
}

IconCanvas::Pixels DrawCurveIcon() {
  IconCanvas canvas;
  FillRoundRect(canvas, 1, 1, 30, 30, 3.5, kFrame);
  FillRoundRect(canvas, 3, 3, 28, 28, 2.0, kPaper);
  for (int line = 10; line <= 22; line += 6) {
    for (int k = 4; k <= 27; k += 2) {
      canvas.Plot(line, k, kGrid);
      canvas.Plot(k, line, kGrid);
    }
  }
  constexpr int kLeft = 5, kRight = 27;
  auto yAt = [](double t) { return 25.0 - 19.0 * Chronopotentiogram(t); };
  double lastX = kLeft, lastY = yAt(0.0);
  for (int x = kLeft + 1; x <= kRight; ++x) {
    const double y = yAt(static_cast<double>(x - kLeft) / (kRight - kLeft));
    canvas.Stroke(lastX, lastY, x, y, 2.2, kCurve);
    lastX = x;
    lastY = y;
  }
  return canvas.pixels();
}

IconCanvas::Pixels DrawCellIcon() {
  constexpr unsigned kGlass = 0xFF506070u;
  constexpr unsigned kAir = 0x50C8E0F0u;  // the glass above the solution, see-through
  constexpr unsigned kSolution = 0xFF3C8CD8u;
  constexpr unsigned kSurface = 0xFF78B4ECu;
  constexpr unsigned kBubble = 0xFFD8ECFAu;
  constexpr unsigned kWorking = 0xFF2A2A2Au;
  constexpr unsigned kReference = 0xFFB0B8C0u;
  constexpr unsigned kTip = 0xFF704020u;
  constexpr unsigned kCounter = 0xFFC8C8D0u;

  IconCanvas canvas;
  // Beaker: walls, rounded bottom, lips at the rim.
  canvas.FillRect(7, 10, 24, 15, kAir);
  canvas.FillRect(7, 16, 24, 27, kSolution);
  canvas.HLine(7, 24, 16, kSurface);
  canvas.FillRect(5, 9, 6, 27, kGlass);
  canvas.FillRect(25, 9, 26, 27, kGlass);
  canvas.HLine(6, 25, 28, kGlass);
  canvas.HLine(7, 24, 29, kGlass);
  canvas.Plot(4, 9, kGlass);
  canvas.Plot(27, 9, kGlass);

  // Working electrode (a rod), reference electrode (a tube with its frit),
  // counter electrode (a plate), each with its lead clip on top.
  canvas.FillRect(10, 4, 11, 24, kWorking);
  canvas.FillRect(9, 1, 12, 3, 0xFF20A040u);
  canvas.FillRect(15, 4, 16, 22, kReference);
  canvas.FillRect(15, 21, 16, 22, kTip);
  canvas.FillRect(14, 1, 17, 3, 0xFFE8C020u);
  canvas.FillRect(20, 4, 21, 16, kCounter);
  canvas.FillRect(19, 17, 22, 25, kCounter);
  canvas.FillRect(19, 1, 22, 3, 0xFFD02020u);

  // Gas rising from the counter electrode.
  canvas.Plot(23, 24, kBubble);
  canvas.Plot(24, 21, kBubble);
  canvas.Plot(23, 19, kBubble);
  return canvas.pixels();
}

}  // namespace

const TIcon* FindIcon(std::string_view name) {
  static const IconCanvas::Pixels curve = DrawCurveIcon();
  static const IconCanvas::Pixels cell = DrawCellIcon();
  static const TIcon icons[] = {{32, 32, curve.data()}, {32, 32, cell.data()}};
  if (name == "ICON_1") return &icons[0];
  if (name == "ICON_2") return &icons[1];
  return nullptr;
}

}  // namespace galvo
