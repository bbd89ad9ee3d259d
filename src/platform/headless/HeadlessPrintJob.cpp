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

bool HeadlessPrintJob::Escape(const std::string& call, bool fail) {
  record_->calls.push_back(call);
  if (printer_.onEscape) printer_.onEscape(call);
  if (fail) failure_ = printer_.failureText;
  return !fail;
}

bool HeadlessPrintJob::StartDoc(const std::string& documentName) {
  return Escape("StartDoc " + documentName, printer_.failStartDoc);
}

void HeadlessPrintJob::SelectFont(const TFontChoice& font) {
  record_->calls.push_back("SelectFont " + font.faceName);
  record_->fonts.push_back(font);
}

bool HeadlessPrintJob::EndPage() {
  if (!Escape("EndPage", printer_.failEndPage)) return false;
  record_->pages.push_back(page_);
  // The next page starts blank; the surface (and any reference the program
  // holds to it) stays valid.
  std::fill(page_.data(),
            page_.data() + static_cast<std::size_t>(page_.width()) * static_cast<std::size_t>(page_.height()),
            0xFFFFFFFFu);
  return true;
}

bool HeadlessPrintJob::EndDoc() {
  if (!Escape("EndDoc", printer_.failEndDoc)) return false;
  record_->ended = true;
  return true;
}

}  // namespace galvo
