#pragma once
// The zoom by a rubber rectangle dragged with the right button: on release
// the axis ranges become the times and potentials at the rectangle's edges,
// written into the record's four axis texts, and the graph is drawn again.
// The texts in force before the first zoom are kept until RestoreZoom puts
// them back; later zooms, runs, opened files and axis dialogs leave them.
//
// The rectangle is inverted on the window and erased by inverting it again;
// the graph is not drawn while the pointer moves. The pointer is not
// captured: a release outside the window is not seen, the drag stays on and
// its rectangle stays on screen until a redraw, and the next right press
// starts a new one.

namespace galvo {

class Surface;
struct TAnalysisContext;
struct TZoomState;

// Right press at (x, y), wherever it lies and whatever the point count: an
// anchor left of or above the graph goes to that edge, a corner right of or
// below it to that edge.
void StartZoomRectangle(const TAnalysisContext& c, int x, int y);
// Pointer move: only while dragging and with the right button held; the
// corner follows the pointer within the graph rectangle.
void DragZoomRectangle(const TAnalysisContext& c, int x, int y, bool rightButtonHeld);
// Right release: the rectangle is erased first. An empty rectangle (on the anchor's row or column) changes
// nothing. An axis whose new bounds cannot be told apart in its texts, even
// with more decimals than the axis shows, keeps its texts and range.
void ZoomToRectangle(const TAnalysisContext& c);
// Analysis > Fit axes to data, as a zoom over all the points: the axes it
// replaces are kept as a zoom's (the first zoom's or fit's), so a double
// click in the graph brings them back. Nothing without points.
void FitAxesAsZoom(const TAnalysisContext& c);
// The texts of before the first zoom back in the record, when zoomed; the
// caller repaints.
void RestoreZoom(const TAnalysisContext& c);

// Inverts the rubber rectangle where it is, when it is on screen, leaving the
// state alone: for drawing that replaces pixels under it (taken off before,
// put back after).
void InvertShownRubber(Surface& surface, const TZoomState& zoom);

}  // namespace galvo
