#pragma once
// The mouse marks on the graph: two crosses, their flags, the zoom state.

#include "platform/Geometry.h"

namespace galvo {

struct TMarkState {
  TPoint firstMark{-1, -1};
  TPoint secondMark{-1, -1};
  bool firstMarkPresent = false;
  bool secondMarkPresent = false;
  bool zoomed = false;

  // What every redraw does: the crosses are gone with the old picture.
  void ForgetMarks() {
    firstMark = {-1, -1};
    secondMark = {-1, -1};
    firstMarkPresent = false;
    secondMarkPresent = false;
  }
};

}  // namespace galvo
