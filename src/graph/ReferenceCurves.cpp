#include "graph/ReferenceCurves.h"

#include <algorithm>
#include <utility>

namespace galvo {

std::string_view ReferenceColourName(TColour colour) {
  for (const TReferenceColour& c : kReferencePalette)
    if (c.colour == colour) return c.name;
  return "colour";
}

bool TReferenceCurves::Free(TColour colour, const TGraphStyle& style, const TReferenceCurve* self) const {
  if (colour == style.line || colour == style.mark || colour == style.background) return false;
  return std::none_of(curves_.begin(), curves_.end(),
                      [&](const TReferenceCurve& c) { return &c != self && c.colour == colour; });
}

const TReferenceCurve* TReferenceCurves::Add(std::string name, std::vector<TDataPoint> points,
                                             const TGraphStyle& style) {
  if (Full()) return nullptr;
  // Eight colours, at most three taken by the setup and three by the other
  // curves: one is always free.
  for (const TReferenceColour& c : kReferencePalette) {
    if (!Free(c.colour, style)) continue;
    curves_.push_back(TReferenceCurve{std::move(name), c.colour, std::move(points)});
    return &curves_.back();
  }
  return nullptr;
}

bool TReferenceCurves::Recolour(const TGraphStyle& style) {
  bool changed = false;
  for (TReferenceCurve& curve : curves_) {
    if (Free(curve.colour, style, &curve)) continue;
    for (const TReferenceColour& c : kReferencePalette)
      if (Free(c.colour, style, &curve)) {
        curve.colour = c.colour;
        changed = true;
        break;
      }
  }
  return changed;
}

std::string ReferenceLegend(const TReferenceCurves& references) {
  std::string legend;
  for (const TReferenceCurve& curve : references.Curves()) {
    if (!legend.empty()) legend += "\n";
    legend += std::string(ReferenceColourName(curve.colour)) + ": " + curve.name;
  }
  return legend;
}

}  // namespace galvo
