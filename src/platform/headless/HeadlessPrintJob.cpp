#include "platform/headless/HeadlessPrintJob.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace galvo {

HeadlessPrintJob::HeadlessPrintJob(const THeadlessPrinter& printer, std::shared_ptr<THeadlessPrintRecord> record)
    : printer_(printer),
      record_(std::move(record)),
      page_(std::max(printer.pageWidth, 0), std::max(printer.pageHeight, 0)),
      surface_(std::make_unique<RasterSurface>(page_, text_)) {}

HeadlessPrintJob::~HeadlessPrintJob() {
  if (!record_->ended) record_->abandoned = true;
}

bool HeadlessPrintJob::StartDoc(const std::string& documentName) {
  record_->calls.push_back("StartDoc " + documentName);
  return !printer_.failStartDoc;
}

void HeadlessPrintJob::SelectFont(const TFontChoice& font) {
  record_->calls.push_back("SelectFont " + font.faceName);
  record_->fonts.push_back(font);
}

bool HeadlessPrintJob::EndPage() {
  record_->calls.push_back("EndPage");
  if (printer_.failEndPage) return false;
  record_->pages.push_back(page_);
  // The next page starts blank; the surface (and any reference the program
  // holds to it) stays valid.
  std::fill(page_.data(), page_.data() + static_cast<std::size_t>(page_.width()) * static_cast<std::size_t>(page_.height()),
            0xFFFFFFFFu);
  return true;
}

bool HeadlessPrintJob::EndDoc() {
  record_->calls.push_back("EndDoc");
  if (printer_.failEndDoc) return false;
  record_->ended = true;
  return true;
}

}  // namespace galvo
