#pragma once
// The printed page of an experiment, drawn on a print job in printer pixels:
// a frame of the size and at the margins of Page setup, holding the
// program's title, fifteen header lines and, in its lower half, the curve
// with tick marks and zero lines. Nothing here needs the window, so a page
// can be printed from a data file alone.

#include <span>
#include <string>
#include <string_view>

#include "config/PrintLayout.h"
#include "core/Colour.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "platform/CommonDialogs.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"
#include "units/AxisScale.h"

namespace galvo {

struct TReferenceCurve;

// What one page shows; it only reads.
struct TPageContent {
  const TMeasurementRecord& record;
  const TAxisScale& timeScale;       // seconds, as the screen has it (zoomed or not)
  const TAxisScale& potentialScale;  // volts
  std::span<const TDataPoint> points;
  bool untitled = true;                           // the points have no file
  std::string_view fileTitle;                     // the file's name with its extension
  std::span<const TReferenceCurve> references{};  // under the curve, each in its colour
};

inline constexpr int kHeaderLines = 15;
inline constexpr std::string_view kDocumentName = "Galvotrace";

// Header line i, 0 to 14: file, date, time, name, operator, the other five
// description lines, current, period and the two axis ranges. At most 255
// characters.
std::string HeaderLine(int i, const TPageContent& page);

enum class FrameProblem { None, OutOfRange, Empty };

struct TPageFrame {
  TRect rect;  // printer pixels, each side within the signed 16-bit range
  FrameProblem problem = FrameProblem::None;
};

// The frame of Page setup on a printer with these pixels per inch: the
// margins count from the printable area's corner. A frame whose sides leave
// the signed 16-bit range of printer coordinates, or that has no width or
// height there, is refused rather than cut or wrapped.
TPageFrame PageFrame(const TPrintLayout& layout, int pixelsPerInchX, int pixelsPerInchY);

// The frame, the title band's and the graph half's edges, the zero lines of
// axes that cross zero and the tick marks, in a black one-pixel pen. An
// empty frame draws nothing.
void DrawPageFrame(Surface& page, const TRect& frame, const TAxisScale& time, const TAxisScale& potential);

// The title centred in the title band and the header lines below it, in
// the printer font and its colour, clipped to the frame. Texts are drawn
// transparently, so a large font never blots out the frame's lines.
void DrawPageHeader(PrintJob& job, const TRect& frame, const TPageContent& page, const TFontChoice& printerFont);

// The reference curves, then the curve, each as one polyline in a one-pixel
// pen (the curve's of `lineColour`), clipped to the graph half. An axis whose minimum equals its maximum has no scale
// to place points by, and the curve is then left out.
void PlotPageCurve(Surface& page, const TRect& frame, const TPageContent& content, TColour lineColour);

struct TPrintOutcome {
  enum class Failure { None, FrameOutOfRange, FrameEmpty, StartDoc, EndPage, EndDoc };
  Failure failure = Failure::None;
  std::string reason;  // the printer's own words, when it gave any
  int pixelsPerInchX = 0;
  int pixelsPerInchY = 0;

  bool ok() const { return failure == Failure::None; }
};

// The whole job after the print dialog: the printer font, the frame, the
// document "Galvotrace" with one page (only the curve when `selectionOnly`),
// the page and the document ended. The first escape that fails ends the
// work; the job is then left for its owner to abandon.
TPrintOutcome PrintPage(PrintJob& job, const TPageContent& page, const TPrintLayout& layout, bool selectionOnly);

// The user's words for a failed outcome (Windows-1252); empty when it did not fail.
std::string PrintFailureMessage(const TPrintOutcome& outcome);

}  // namespace galvo
