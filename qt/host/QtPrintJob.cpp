#include "host/QtPrintJob.h"

#include <QFontMetrics>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "host/QtText.h"

namespace galvo {

QFont FontFromChoice(const TFontChoice& choice, QPaintDevice* device) {
  QFont font(choice.faceName.empty() ? QStringLiteral("DejaVu Sans") : ToQt(choice.faceName));
  font.setWeight(static_cast<QFont::Weight>(choice.weight == 0 ? 400 : std::clamp(choice.weight, 1, 1000)));
  font.setItalic(choice.italic);
  font.setUnderline(choice.underline);
  font.setStrikeOut(choice.strikeOut);
  if (choice.height == 0) {
    font.setPointSize(10);
  } else if (choice.height < 0) {
    font.setPixelSize(-choice.height);
  } else {
    font.setPixelSize(choice.height);
    const int cell = QFontMetrics(font, device).height();
    if (cell > 0)
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(choice.height) * choice.height / cell))));
  }
  return font;
}

QtPrintJob::QtPrintJob(std::shared_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtPrintJob::~QtPrintJob() {
  if (painter_.isActive() && !ended_) {
    printer_->abort();
    painter_.end();
  }
}

int QtPrintJob::PixelsPerInchX() const { return printer_->logicalDpiX(); }
int QtPrintJob::PixelsPerInchY() const { return printer_->logicalDpiY(); }

bool QtPrintJob::StartDoc(const std::string& documentName) {
  printer_->setDocName(ToQt(documentName));
  if (!painter_.begin(printer_.get())) return false;
  TFontChoice standard;
  standard.height = 0;
  page_ = std::make_unique<QtPainterSurface>(painter_, printer_->width(), printer_->height(),
                                             FontFromChoice(standard, printer_.get()));
  return true;
}

// Before StartDoc the page is a surface whose painter draws nowhere.
QtPainterSurface& QtPrintJob::PageSurface() {
  if (!page_)
    page_ = std::make_unique<QtPainterSurface>(painter_, printer_->width(), printer_->height(), QFont());
  return *page_;
}

Surface& QtPrintJob::Page() {
  if (pageEnded_ && painter_.isActive()) printer_->newPage();
  pageEnded_ = false;
  return PageSurface();
}

void QtPrintJob::SelectFont(const TFontChoice& font) { PageSurface().SelectFont(FontFromChoice(font, printer_.get())); }

bool QtPrintJob::EndPage() {
  pageEnded_ = true;
  return painter_.isActive();
}

bool QtPrintJob::EndDoc() {
  if (!painter_.isActive()) return false;
  ended_ = true;
  return painter_.end();
}

}  // namespace galvo
