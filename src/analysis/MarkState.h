#pragma once
// The point marks on the graph: where the two inverting crosses are drawn,
// whether they are there, and which points of the list they mark.

#include "platform/Geometry.h"

namespace galvo {

struct TMarkState {
  TPoint firstMark{-1, -1};   // where the first cross is drawn; (-1, -1) when none
  TPoint secondMark{-1, -1};  // the second cross, set by the slope analysis
  bool firstMarkPresent = false;
  bool secondMarkPresent = false;
  int firstIndex = 0;  // zero-based, into the data point list
  int secondIndex = 0;

  // What every redraw does: the crosses are gone with the old picture.
  void ForgetMarks() {
    firstMark = {-1, -1};
    secondMark = {-1, -1};
    firstMarkPresent = false;
    secondMarkPresent = false;
  }
};

}  // namespace galvo
