#pragma once
// The left button on the curve: a plain press marks the point nearest in
// time with a cross and shows its time, potential and index in fields 903
// to 905; Shift moves the marked point to the pointer's row, changing its
// stored potential; Ctrl, with the Slope analysis option on, sets the second
// mark of the slope analysis. Presses on or outside the graph rectangle's
// edges, or with no points, change nothing.

namespace galvo {

struct TAnalysisContext;

// The dispatch of a left press at (x, y) with the Shift and Ctrl state of
// that moment. A Ctrl press that cannot set a second mark goes on as a
// Shift press or a plain one.
void PressOnGraph(const TAnalysisContext& c, int x, int y, bool shift, bool control);

// The plain press: old crosses erased, the new first mark drawn and read
// out, field 906 emptied.
void SetFirstMark(const TAnalysisContext& c, int x);

// The Shift press with a first mark: the marked point's potential becomes
// U(y). A corrected point is unsaved data: the modified flag goes up. The
// stretch of the picture under its old and new segments is drawn again as a
// full redraw would draw it, so the grid and zero lines there stay whole;
// the crosses stay. The read-out shows the corrected point, and a fit
// between two marks is made again with the new potential.
void MovePointToCursor(const TAnalysisContext& c, int y);

}  // namespace galvo
