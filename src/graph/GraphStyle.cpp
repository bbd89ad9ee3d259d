#include "graph/GraphStyle.h"

namespace galvo {

PenStyle MarkTypePenStyle(int markType) {
  switch (markType) {
    case 0: return PenStyle::Solid;
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 5: return PenStyle::Null;
    default: return PenStyle::Dot;
  }
}

}  // namespace galvo
