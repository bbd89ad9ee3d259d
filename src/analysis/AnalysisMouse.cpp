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

TDoubleClickTarget DoubleClickTargetAt(const TRect& r, int x, int y) {
  if (x < r.left && r.top <= y && y <= r.bottom) return TDoubleClickTarget::PotentialLabels;
  if (r.left <= x && x <= r.right && y >= r.bottom) return TDoubleClickTarget::TimeLabels;
  if (top_rows::InCurrentField(x, y)) return TDoubleClickTarget::CurrentField;
  if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) return TDoubleClickTarget::Graph;
  return TDoubleClickTarget::None;
}

int HandleMouse(const TAnalysisContext& c, const MouseEvent& event) {
  switch (event.action) {
    case MouseAction::LeftDown: PressOnGraph(c, event.x, event.y, event.shift, event.control); break;
    case MouseAction::RightDown: StartZoomRectangle(c, event.x, event.y); break;
    case MouseAction::Move: DragZoomRectangle(c, event.x, event.y, event.rightButton); break;
    case MouseAction::RightUp: ZoomToRectangle(c); break;
    case MouseAction::LeftDoubleClick:
      switch (DoubleClickTargetAt(c.graph.GraphRect(), event.x, event.y)) {
        case TDoubleClickTarget::PotentialLabels: return cmd::kPotentialAxis;
        case TDoubleClickTarget::TimeLabels: return cmd::kTimeAxis;
        case TDoubleClickTarget::CurrentField: return cmd::kCurrent;
        case TDoubleClickTarget::Graph:
          RestoreZoom(c);
          c.shell.RepaintNow();
          break;
        case TDoubleClickTarget::None: break;
      }
      break;
  }
  return 0;
}

}  // namespace galvo
