#include "print/PrintedPage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/Real48.h"
#include "core/Rounding.h"
#include "graph/ComparisonLegend.h"
#include "graph/GraphMapping.h"
#include "graph/ReferenceCurves.h"
#include "print/PrintFont.h"

namespace galvo {
namespace {

constexpr std::size_t kHeaderLineLength = 255;
constexpr Extended kCentimetresPerInch = 2.54L;
constexpr std::int64_t kCoordinateMin = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kCoordinateMax = std::numeric_limits<std::int16_t>::max();

// The page's coordinates all lie within a few frames of the 16-bit range.
int R(Extended x) {
  return static_cast<int>(
      std::clamp<std::int64_t>(RoundHalfEven(x), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Extended StoredReal(Extended x) { return Real48::FromValueSaturating(x).Value(); }

void Line(Surface& page, int x0, int y0, int x1, int y1) {
  page.MoveTo(x0, y0);
  page.LineTo(x1, y1);
}

// The labels of header lines 1 to 5; the last five description lines are
// printed as they are.
constexpr std::array<std::string_view, 5> kDescriptionLabels{"Date:      ", "Time:      ", "Name:      ", "Operator:  ",
                                                             ""};

}  // namespace

std::string HeaderLine(int i, const TPageContent& page) {
  const TMeasurementRecord& r = page.record;
  std::string line;
  if (i == 0) {
    line = page.untitled ? "File:" : "File:      " + std::string(page.fileTitle);
  } else if (i >= 1 && i <= 10) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    line = std::string(kDescriptionLabels[std::min<std::size_t>(k, 4)]) + r.description[k].Get();
  } else if (i == 11) {
    line = "Current:   " + r.current.Get();
  } else if (i == 12) {
    line = "Period:    " + FormatFixed(r.period.Value() * 1000.0L, 1) + " ms";
  } else if (i == 13) {
    line = "X Axis:    " + r.timeMin.Get() + " .. " + r.timeMax.Get();
  } else if (i == 14) {
    line = "Y Axis:    " + r.potentialMin.Get() + " .. " + r.potentialMax.Get();
  }
  if (line.size() > kHeaderLineLength) line.resize(kHeaderLineLength);
  return line;
}

TPageFrame PageFrame(const TPrintLayout& layout, int pixelsPerInchX, int pixelsPerInchY) {
  const Extended kx = StoredReal(pixelsPerInchX / kCentimetresPerInch);
  const Extended ky = StoredReal(pixelsPerInchY / kCentimetresPerInch);
  const Extended left = layout.leftMargin.Value();
  const Extended top = layout.topMargin.Value();
  const std::array<std::int64_t, 4> sides{RoundHalfEven(left * kx), RoundHalfEven(top * ky),
                                          RoundHalfEven((left + layout.frameWidth.Value()) * kx),
                                          RoundHalfEven((top + layout.frameHeight.Value()) * ky)};
  TPageFrame frame;
  for (std::int64_t side : sides)
    if (side < kCoordinateMin || side > kCoordinateMax) frame.problem = FrameProblem::OutOfRange;
  if (frame.problem != FrameProblem::None) return frame;
  frame.rect = {static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
                static_cast<int>(sides[3])};
  if (frame.rect.Width() <= 0 || frame.rect.Height() <= 0) frame.problem = FrameProblem::Empty;
  return frame;
}

void DrawPageFrame(Surface& page, const TRect& frame, const TAxisScale& time, const TAxisScale& potential) {
  const int left = frame.left, top = frame.top, right = frame.right, bottom = frame.bottom;
  const int w = frame.Width();
  const int h = frame.Height();
  const int tx = w / 160;  // length of the potential ticks
  const int ty = h / 240;  // length of the time ticks
  const Extended sxStep = StoredReal(w / 10.0L);
  const Extended syStep = StoredReal(h / 20.0L);
  const int ymid = (top + bottom) / 2;
  if (w <= 0 || h <= 0) return;

  const TPen previous = page.SelectPen(TPen{PenStyle::Solid, 1, colours::kBlack});
  const TBrush previousBrush = page.SelectBrush(TBrush{false, colours::kWhite});
  page.Rectangle(frame);
  Line(page, left, top + h / 12, right, top + h / 12);  // the title band's lower edge
  Line(page, right, ymid, left, ymid);                  // the graph half's upper edge

  // A zero line where an axis crosses zero, and the ticks shifted so that
  // one falls on it. Without one, the ticks count from the bottom and the
  // right edge. The searches end: the steps are positive (the frame is not
  // empty) and a zero line lies inside the frame.
  const Extended pMin = potential.minimum.Value(), pMax = potential.maximum.Value();
  const Extended tMin = time.minimum.Value(), tMax = time.maximum.Value();
  const bool potentialZero = pMin * pMax < 0;
  const bool timeZero = tMin * tMax < 0;
  int y0 = 0;
  int baseY = bottom;
  if (potentialZero) {
    y0 = bottom + R(pMin * 0.5L * h / (pMax - pMin));
    Line(page, left, y0, right, y0);
    for (int n = 1;; ++n) {
      baseY = R(y0 + n * syStep);
      if (baseY > bottom) break;
    }
  }
  int x0 = 0;
  int baseX = right;
  if (timeZero) {
    x0 = left - R(tMin * w / (tMax - tMin));
    Line(page, x0, bottom, x0, (bottom + top) / 2);
    for (int n = 1;; ++n) {
      baseX = R(x0 + n * sxStep);
      if (baseX > right) break;
    }
  }

  for (int k = 1; k <= 10; ++k) {
    const int xk = baseX - R(k * sxStep);
    Line(page, xk, ymid, xk, ymid + ty);
    Line(page, xk, bottom, xk, bottom - ty);
    if (potentialZero) Line(page, xk, y0 - ty, xk, y0 + ty);
  }
  for (int k = 1; k <= 10; ++k) {
    const int yk = baseY - R(k * syStep);
    Line(page, left, yk, left + tx, yk);
    Line(page, right, yk, right - tx, yk);
    if (timeZero) Line(page, x0 - tx, yk, x0 + tx, yk);
  }
  page.SelectBrush(previousBrush);
  page.SelectPen(previous);
}

void DrawPageHeader(PrintJob& job, const TRect& frame, const TPageContent& content, const TFontChoice& printerFont) {
  Surface& page = job.Page();
  job.SelectFont(printerFont);
  page.SetTextColour(printerFont.colour);
  page.SetBackgroundOpaque(false);

  // The title, one line centred both ways in the title band and cut at it.
  const TRect band{frame.left, frame.top, frame.right, frame.top + frame.Height() / 12};
  const TPoint extent = page.TextExtent(kDocumentName);
  page.SetClip(band);
  page.TextOut(band.left + (band.Width() - extent.x) / 2, band.top + (band.Height() - extent.y) / 2, kDocumentName);

  const Extended lh = StoredReal(frame.Height() / 42.0L);
  const int xt = frame.left + frame.Width() / 30;
  page.SetClip(frame);
  for (int i = 0; i < kHeaderLines; ++i) page.TextOut(xt, frame.top + R(lh * (i + 5)), HeaderLine(i, content));
}

void PlotPageCurve(Surface& page, const TRect& frame, const TPageContent& content, TColour lineColour) {
  const Extended tMin = content.timeScale.minimum.Value(), tMax = content.timeScale.maximum.Value();
  const Extended pMin = content.potentialScale.minimum.Value(), pMax = content.potentialScale.maximum.Value();
  if (tMax == tMin || pMax == pMin) return;
  const Extended sx = StoredReal(frame.Width() / (tMax - tMin));
  const Extended sy = StoredReal(frame.Height() * 0.5L / (pMax - pMin));

  const TPen previous = page.SelectPen(TPen{PenStyle::Solid, 1, lineColour});
  // The header's clip (the frame, when there is a header) holds the graph
  // half, so setting the half alone is the intersection.
  page.SetClip({frame.left, (frame.top + frame.bottom) / 2, frame.right, frame.bottom});
  const auto polyline = [&](std::span<const TDataPoint> points, TColour colour) {
    page.SelectPen(TPen{PenStyle::Solid, 1, colour});
    bool first = true;
    for (const TDataPoint& p : points) {
      const int x = LimitedPixel(frame.left, sx * (p.time.Value() - tMin));
      const int y = LimitedPixel(frame.bottom, -(sy * (p.potential.Value() - pMin)));
      if (first)
        page.MoveTo(x, y);
      else
        page.LineTo(x, y);
      first = false;
    }
  };
  for (const TReferenceCurve& reference : content.references) polyline(reference.points, reference.colour);
  polyline(content.points, lineColour);
  page.SelectPen(previous);
}

TPrintOutcome PrintPage(PrintJob& job, const TPageContent& content, const TPrintLayout& layout, bool selectionOnly) {
  TPrintOutcome outcome;
  outcome.pixelsPerInchX = job.PixelsPerInchX();
  outcome.pixelsPerInchY = job.PixelsPerInchY();
  const TFontChoice font = PrinterFont(layout.printFont, layout.printTextColour, outcome.pixelsPerInchY);
  const TPageFrame frame = PageFrame(layout, outcome.pixelsPerInchX, outcome.pixelsPerInchY);
  if (frame.problem == FrameProblem::OutOfRange) outcome.failure = TPrintOutcome::Failure::FrameOutOfRange;
  if (frame.problem == FrameProblem::Empty) outcome.failure = TPrintOutcome::Failure::FrameEmpty;
  if (!outcome.ok()) return outcome;

  auto failed = [&job, &outcome](TPrintOutcome::Failure failure) {
    outcome.failure = failure;
    outcome.reason = job.FailureText();
    return outcome;
  };
  if (!job.StartDoc(std::string(kDocumentName))) return failed(TPrintOutcome::Failure::StartDoc);
  Surface& page = job.Page();
  if (!selectionOnly) {
    DrawPageFrame(page, frame.rect, content.timeScale, content.potentialScale);
    DrawPageHeader(job, frame.rect, content, font);
  }
  PlotPageCurve(page, frame.rect, content, layout.printLineColour);
  if (!content.references.empty()) {
    // In the printer's pixels for a screen pixel, and in the printer's font.
    job.SelectFont(font);
    const int unit = std::max(1, outcome.pixelsPerInchY / 96);
    const TRect half{frame.rect.left, (frame.rect.top + frame.rect.bottom) / 2, frame.rect.right, frame.rect.bottom};
    page.SetClip(half);
    DrawComparisonLegend(page, half, content.references, colours::kWhite, unit);
    page.ClearClip();
  }
  if (!job.EndPage()) return failed(TPrintOutcome::Failure::EndPage);
  if (!job.EndDoc()) return failed(TPrintOutcome::Failure::EndDoc);
  return outcome;
}

std::string PrintFailureMessage(const TPrintOutcome& outcome) {
  using Failure = TPrintOutcome::Failure;
  std::string text;
  switch (outcome.failure) {
    case Failure::None: return {};
    case Failure::FrameOutOfRange: {
      const int ppi = std::max({outcome.pixelsPerInchX, outcome.pixelsPerInchY, 1});
      const Extended reach = static_cast<Extended>(kCoordinateMax) * kCentimetresPerInch / ppi;
      return "Cannot print: the frame and its margins of Page setup reach beyond the printer's coordinates (at most " +
             FormatFixed(reach, 0) + " cm from the page's corner at " + std::to_string(ppi) +
             " pixels per inch). Make them smaller in Page setup.";
    }
    case Failure::FrameEmpty:
      return "Cannot print: the frame of Page setup has no width or height on this printer. "
             "Make it at least 1 cm wide and high in Page setup.";
    case Failure::StartDoc: text = "The printer could not start the document; nothing was printed."; break;
    case Failure::EndPage: text = "The printer could not finish the page; the document was abandoned."; break;
    case Failure::EndDoc: text = "The printer could not finish the document; it may be incomplete."; break;
  }
  if (!outcome.reason.empty()) text += "\n" + outcome.reason;
  return text;
}

}  // namespace galvo
