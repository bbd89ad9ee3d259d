#pragma once
// Where the main window's mouse messages go: the right button drags the
// zoom rectangle, the left button marks, corrects and fits points, and a
// left double click opens the axis and current dialogs or undoes the zoom.

#include "platform/Geometry.h"

namespace galvo {

struct TMouseEvent;
struct TAnalysisContext;

enum class DoubleClickTarget { None, PotentialLabels, TimeLabels, CurrentField, Graph };

// The regions in the order they are tested: the potential labels left of
// the graph, the time labels below it, status field 902 (the current), the
// graph itself. The bottom edge row belongs to the time labels: their
// dialog's new range stays in force, no restore follows it.
DoubleClickTarget DoubleClickTargetAt(const TRect& graphRect, int x, int y);

// Handles one mouse message. A double click on the labels or on the current
// field stands for a command (301, 302, 303), which is returned for the
// window to perform as if chosen from the menu; 0 otherwise.
int HandleMouse(const TAnalysisContext& c, const TMouseEvent& event);

}  // namespace galvo
