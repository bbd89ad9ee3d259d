#pragma once
// Reference curves ("Analysis > Compare with..."): up to four runs read from
// data files, drawn under the measured curve on the current axes so that a
// run can be held against earlier ones. They are no part of the experiment:
// nothing saves, exports, journals, marks or corrects them.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Colour.h"
#include "data/DataPoint.h"
#include "graph/GraphStyle.h"

namespace galvo {

struct TReferenceCurve {
  std::string name;  // the file's name, for telling which colour is which
  TColour colour;
  std::vector<TDataPoint> points;
};

// The colours reference curves take, in this order, with the names the
// window tells them by.
struct TReferenceColour {
  TColour colour;
  std::string_view name;
};
inline constexpr std::array<TReferenceColour, 8> kReferencePalette{{
    {TColour::Rgb(0, 0, 255), "blue"},
    {TColour::Rgb(255, 0, 0), "red"},
    {TColour::Rgb(0, 160, 0), "green"},
    {TColour::Rgb(255, 0, 255), "magenta"},
    {TColour::Rgb(0, 160, 160), "teal"},
    {TColour::Rgb(255, 128, 0), "orange"},
    {TColour::Rgb(128, 64, 0), "brown"},
    {TColour::Rgb(128, 0, 128), "purple"},
}};
std::string_view ReferenceColourName(TColour colour);

class TReferenceCurves {
 public:
  static constexpr std::size_t kMost = 4;

  std::span<const TReferenceCurve> Curves() const { return curves_; }
  bool Full() const { return curves_.size() >= kMost; }
  bool empty() const { return curves_.empty(); }

  // Adds a run in the first palette colour that no other reference curve has
  // and that differs from the curve, grid and background colours of `style`.
  // Nothing when four are shown already. Returns the curve added, or null.
  const TReferenceCurve* Add(std::string name, std::vector<TDataPoint> points, const TGraphStyle& style);
  // After a change of the graph setup: a curve whose colour the setup now
  // uses takes another free one; the others keep theirs.
  // True when any colour changed.
  bool Recolour(const TGraphStyle& style);
  void Clear() { curves_.clear(); }

 private:
  // Not a colour of the setup, nor of any curve but `self`.
  bool Free(TColour colour, const TGraphStyle& style, const TReferenceCurve* self = nullptr) const;
  std::vector<TReferenceCurve> curves_;
};

// One line per curve, "blue: run1.gvt", for the box after adding.
std::string ReferenceLegend(const TReferenceCurves& references);

}  // namespace galvo
