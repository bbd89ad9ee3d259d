#pragma once
// After a run whose points all lie outside the potential axis the graph is
// empty and looks like a run that measured nothing. The notice says where
// the points are and how to see them; it is told once, after the run, in a
// box of its own, and leaves the status fields alone.

#include <optional>
#include <string>

namespace galvo {

class TDataPointList;
struct TAxisScale;

inline constexpr std::string_view kShowThemText = ": Analysis > Fit axes to data shows them";

// None while a point lies on the axis (its ends included) or there are no
// points; else "All points lie above/below/outside the potential axis: ...".
std::optional<std::string> OffAxisNotice(const TDataPointList& points, const TAxisScale& potentialScale);

}  // namespace galvo
