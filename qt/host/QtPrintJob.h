#pragma once
// One print job: a painter on a printer of the machine or on a PDF file, and
// the page as a drawing surface in printer pixels.

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/QtPainterSurface.h"
#include "platform/CommonDialogs.h"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace galvo {

// The font a LOGFONT describes, for a device whose pixels its height counts:
// a negative height is the character height, a positive one the cell height,
// 0 the default of 10 points.
QFont FontFromChoice(const TFontChoice& choice, QPaintDevice* device);

// The resolution of PDF pages: a page keeps the pixel geometry the program
// draws at this resolution, and PDF viewers and printers show it sharp.
inline constexpr int kPdfPixelsPerInch = 300;

// Where a finished PDF document goes; the failure's words for the user
// (Windows-1252), empty when it got there.
using PdfDelivery = std::function<std::string(const QByteArray& document)>;

class QtPrintJob final : public PrintJob {
 public:
  // A job on a printer (through the machine's print system), at the
  // printer's resolution, with the origin at its printable area.
  explicit QtPrintJob(std::shared_ptr<QPrinter> printer);
  // A job that makes a PDF document of `layout`'s paper. A PDF has no
  // unprintable border: the printable area is the whole sheet. The document
  // is kept in memory and handed to `deliver` only at EndDoc, whose result
  // is the delivery's.
  QtPrintJob(PdfDelivery deliver, const QPageLayout& layout, int pixelsPerInch = kPdfPixelsPerInch);
  // A PDF file written at EndDoc through a temporary file renamed over
  // `path`, so a failed job leaves no half file behind and a write failure
  // (no such folder, no permission, a full disk) fails EndDoc with the
  // system's reason.
  QtPrintJob(const std::filesystem::path& path, const QPageLayout& layout, int pixelsPerInch = kPdfPixelsPerInch);
  // A job that was not ended is abandoned.
  ~QtPrintJob() override;
  QtPrintJob(const QtPrintJob&) = delete;
  QtPrintJob& operator=(const QtPrintJob&) = delete;

  int PixelsPerInchX() const override;
  int PixelsPerInchY() const override;
  bool StartDoc(const std::string& documentName) override;
  // After EndPage, the next Page() begins a new sheet.
  Surface& Page() override;
  void SelectFont(const TFontChoice& font) override;
  bool EndPage() override;
  bool EndDoc() override;
  std::string FailureText() const override { return failure_; }
  std::string OutputFile() const override { return outputFile_; }

 private:
  QtPainterSurface& PageSurface();
  QPagedPaintDevice& Device() const;
  bool Fail(std::string reason);

  std::shared_ptr<QPrinter> printer_;
  std::string outputFile_;
  PdfDelivery deliver_;
  QBuffer pdfBytes_;
  std::unique_ptr<QPdfWriter> pdf_;
  QPainter painter_;
  std::unique_ptr<QtPainterSurface> page_;
  std::string failure_;
  bool pageEnded_ = false;
  bool ended_ = false;
};

}  // namespace galvo
