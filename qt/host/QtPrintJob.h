#pragma once
// One print job on the printer the print dialog chose: a painter on it and
// the page as a drawing surface in printer pixels.

#include <QPainter>
#include <memory>

#include "host/QtPainterSurface.h"
#include "platform/CommonDialogs.h"

class QPrinter;

namespace galvo {

// The font a LOGFONT describes, for a device whose pixels its height counts:
// a negative height is the character height, a positive one the cell height,
// 0 the default of 10 points.
QFont FontFromChoice(const TFontChoice& choice, QPaintDevice* device);

class QtPrintJob final : public PrintJob {
 public:
  explicit QtPrintJob(std::shared_ptr<QPrinter> printer);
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

 private:
  QtPainterSurface& PageSurface();

  std::shared_ptr<QPrinter> printer_;
  QPainter painter_;
  std::unique_ptr<QtPainterSurface> page_;
  bool pageEnded_ = false;
  bool ended_ = false;
};

}  // namespace galvo
