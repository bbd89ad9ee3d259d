#include "graph/ComparisonLegend.h"

#include <algorithm>
#include <string>

#include "core/Cp1252.h"
#include "graph/ReferenceCurves.h"

namespace galvo {
namespace {

constexpr int kMargin = 6;   // from the graph's edges
constexpr int kPadding = 4;  // inside the box
constexpr int kSample = 20;  // the line of the curve's colour
constexpr int kGap = 5;      // between the line and the name

// The file names are kept as the file system gives them; the surfaces draw
// the code page of the record's texts.
std::string Shown(const TReferenceCurve& curve) { return Utf8ToCp1252(curve.name); }

int RowHeight(const Surface& surface, int unit) { return surface.TextExtent("Ag").y + unit; }

}  // namespace

TRect ComparisonLegendBox(const Surface& surface, const TRect& graph, std::span<const TReferenceCurve> curves,
                          int unit) {
  if (curves.empty()) return {};
  int widest = 0;
  for (const TReferenceCurve& curve : curves) widest = std::max(widest, surface.TextExtent(Shown(curve)).x);
  const int width = (2 * kPadding + kSample + kGap) * unit + widest;
  const int height = 2 * kPadding * unit + RowHeight(surface, unit) * static_cast<int>(curves.size());
  const int right = graph.right - kMargin * unit;
  const int top = graph.top + kMargin * unit;
  return {std::max(graph.left, right - width), top, right, std::min(graph.bottom, top + height)};
}

void DrawComparisonLegend(Surface& surface, const TRect& graph, std::span<const TReferenceCurve> curves,
                          TColour background, int unit) {
  const TRect box = ComparisonLegendBox(surface, graph, curves, unit);
  if (box.left >= box.right || box.top >= box.bottom) return;
  const TPen pen = surface.SelectPen(TPen{PenStyle::Solid, unit, colours::kBlack});
  const TBrush brush = surface.SelectBrush(TBrush{false, background});
  const TColour text = surface.SetTextColour(colours::kBlack);
  surface.SetBackgroundOpaque(false);
  surface.Rectangle(box);
  const int row = RowHeight(surface, unit);
  int y = box.top + kPadding * unit;
  for (const TReferenceCurve& curve : curves) {
    surface.SelectPen(TPen{PenStyle::Solid, unit, curve.colour});
    const int middle = y + row / 2;
    surface.MoveTo(box.left + kPadding * unit, middle);
    surface.LineTo(box.left + (kPadding + kSample) * unit, middle);
    surface.SetTextColour(curve.colour);
    surface.TextOut(box.left + (kPadding + kSample + kGap) * unit, y, Shown(curve));
    y += row;
  }
  surface.SetTextColour(text);
  surface.SetBackgroundOpaque(true);
  surface.SelectBrush(brush);
  surface.SelectPen(pen);
}

}  // namespace galvo
