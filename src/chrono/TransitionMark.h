#pragma once
// The transition marked on the graph: a vertical line at tau in a colour of
// its own, drawn on every repaint under the curve for as long as the points
// are those it was found on. The mark keeps the experiment's points revision
// it was found on, so any change of the data (a run, New, Open, a recovery, a
// correction) ends it, whichever command made it.

#include <cstdint>

#include "core/Colour.h"
#include "core/Real48.h"
#include "graph/GraphStyle.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace galvo {

class TGraphView;

class TTransitionMark {
 public:
  void Show(Extended time, std::uint64_t pointsRevision);
  void Forget();
  bool Shown() const { return shown_; }
  Extended Time() const { return time_; }
  // True while the points are still those the mark was found on; a mark whose
  // points changed is forgotten here.
  bool StillFor(std::uint64_t pointsRevision);

 private:
  bool shown_ = false;
  Extended time_ = 0;
  std::uint64_t revision_ = 0;
};

// The first of a few colours that is none of the graph's curve, grid and
// background colours.
TColour TransitionMarkColour(const TGraphStyle& style);

// The column the line covers in the graph rectangle; empty (left == right)
// when tau lies outside the time axis.
TRect TransitionMarkColumn(const TGraphView& graph, Extended time);

// The line, clipped to the graph rectangle, when the mark still holds;
// leaves pen and clipping as they were.
void DrawTransitionMark(Surface& surface, const TGraphView& graph, const TGraphStyle& style, TTransitionMark& mark,
                        std::uint64_t pointsRevision);

}  // namespace galvo
