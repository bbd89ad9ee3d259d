#include "analysis/AnalysisMouse.h"

#include "analysis/AnalysisContext.h"
#include "analysis/PointMarks.h"
#include "analysis/ZoomRectangle.h"
#include "graph/GraphView.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "shell/TopRows.h"

namespace galvo {

DoubleClickTarget DoubleClickTargetAt(const TRect& r, int x, int y) {
  if (x < r.left && r.top <= y && y <= r.bottom) return DoubleClickTarget::PotentialLabels;
  if (r.left <= x && x <= r.right && y >= r.bottom) return DoubleClickTarget::TimeLabels;
  if (top_rows::InCurrentField(x, y)) return DoubleClickTarget::CurrentField;
  if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) return DoubleClickTarget::Graph;
  return DoubleClickTarget::None;
}

int HandleMouse(const TAnalysisContext& c, const TMouseEvent& event) {
  switch (event.action) {
    case MouseAction::LeftDown: PressOnGraph(c, event.x, event.y, event.shift, event.control); break;
    case MouseAction::RightDown: StartZoomRectangle(c, event.x, event.y); break;
    case MouseAction::Move: DragZoomRectangle(c, event.x, event.y, event.rightButton); break;
    case MouseAction::RightUp: ZoomToRectangle(c); break;
    case MouseAction::LeftDoubleClick:
      switch (DoubleClickTargetAt(c.graph.GraphRect(), event.x, event.y)) {
        case DoubleClickTarget::PotentialLabels: return cmd::kPotentialAxis;
        case DoubleClickTarget::TimeLabels: return cmd::kTimeAxis;
        case DoubleClickTarget::CurrentField: return cmd::kCurrent;
        case DoubleClickTarget::Graph:
          RestoreZoom(c);
          c.shell.RepaintNow();
          break;
        case DoubleClickTarget::None: break;
      }
      break;
  }
  return 0;
}

}  // namespace galvo
