#include "graph/GraphStyle.h"

#include "config/SettingsRecord.h"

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

TGraphStyle GraphStyleOf(const TSettingsRecord& settings) {
  TGraphStyle style;
  style.markType = MarkTypePenStyle(settings.markType.Get());
  style.axisPartition = settings.axisPartition.Get();
  style.line = settings.lineColour;
  style.mark = settings.markColour;
  style.background = settings.backgroundColour;
  return style;
}

}  // namespace galvo
