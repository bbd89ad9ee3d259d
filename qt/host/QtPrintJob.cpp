#include "host/QtPrintJob.h"

#include <QFontMetrics>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "core/Cp1252.h"
#include "core/FileIo.h"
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

namespace {

PdfDelivery WriteTo(const std::filesystem::path& path) {
  return [path](const QByteArray& bytes) -> std::string {
    const TIoStatus status = WriteFileSafely(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                             static_cast<std::size_t>(bytes.size())));
    if (status.ok()) return {};
    return Utf8ToCp1252("The file could not be written (I/O error " + std::to_string(status.code) + ").\n" +
                        status.text);
  };
}

}  // namespace

QtPrintJob::QtPrintJob(const std::filesystem::path& path, const QPageLayout& layout, int pixelsPerInch)
    : QtPrintJob(WriteTo(path), layout, pixelsPerInch) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  outputFile_ = (ec ? path : full).string();
}

QtPrintJob::QtPrintJob(PdfDelivery deliver, const QPageLayout& layout, int pixelsPerInch)
    : deliver_(std::move(deliver)), pdf_(std::make_unique<QPdfWriter>(&pdfBytes_)) {
  QPageLayout sheet = layout;
  sheet.setMinimumMargins(QMarginsF());
  sheet.setMargins(QMarginsF());
  pdf_->setPageLayout(sheet);
  pdf_->setResolution(pixelsPerInch);
  pdf_->setCreator(QStringLiteral("Galvotrace"));
}

QtPrintJob::~QtPrintJob() {
  if (painter_.isActive() && !ended_) {
    if (printer_) printer_->abort();
    painter_.end();
  }
}

QPagedPaintDevice& QtPrintJob::Device() const {
  if (printer_) return *printer_;
  return *pdf_;
}

int QtPrintJob::PixelsPerInchX() const { return Device().logicalDpiX(); }
int QtPrintJob::PixelsPerInchY() const { return Device().logicalDpiY(); }

bool QtPrintJob::Fail(std::string reason) {
  failure_ = std::move(reason);
  return false;
}

bool QtPrintJob::StartDoc(const std::string& documentName) {
  if (printer_) {
    printer_->setDocName(ToQt(documentName));
  } else {
    pdf_->setTitle(ToQt(documentName));
    if (!pdfBytes_.isOpen() && !pdfBytes_.open(QIODevice::WriteOnly)) return Fail("No memory for the document.");
  }
  if (!painter_.begin(&Device())) {
    if (printer_)
      return Fail(FromQt(QStringLiteral("The printer \"%1\" did not take the job.").arg(printer_->printerName())));
    return Fail("The PDF document could not be started.");
  }
  TFontChoice standard;
  standard.height = 0;
  page_ = std::make_unique<QtPainterSurface>(painter_, Device().width(), Device().height(),
                                             FontFromChoice(standard, &Device()));
  return true;
}

// Before StartDoc the page is a surface whose painter draws nowhere.
QtPainterSurface& QtPrintJob::PageSurface() {
  if (!page_) page_ = std::make_unique<QtPainterSurface>(painter_, Device().width(), Device().height(), QFont());
  return *page_;
}

Surface& QtPrintJob::Page() {
  if (pageEnded_ && painter_.isActive()) Device().newPage();
  pageEnded_ = false;
  return PageSurface();
}

void QtPrintJob::SelectFont(const TFontChoice& font) { PageSurface().SelectFont(FontFromChoice(font, &Device())); }

bool QtPrintJob::EndPage() {
  if (!painter_.isActive()) return Fail("The document was not started.");
  PageSurface().Flush();
  pageEnded_ = true;
  if (printer_ && printer_->printerState() == QPrinter::Error) return Fail("The printer reported an error.");
  return true;
}

bool QtPrintJob::EndDoc() {
  if (!painter_.isActive()) return Fail("The document was not started.");
  PageSurface().Flush();
  const bool ended = painter_.end();
  ended_ = true;
  if (printer_) {
    if (!ended || printer_->printerState() == QPrinter::Error) return Fail("The printer reported an error.");
    return true;
  }
  if (!ended) return Fail("The PDF document could not be finished.");
  std::string failure = deliver_(pdfBytes_.data());
  if (!failure.empty()) return Fail(std::move(failure));
  return true;
}

}  // namespace galvo
