#pragma once
// The printed page of a data file as a PDF document, for builds that have
// the means to draw one (the Qt host); without one, PDF output is not
// available.

#include <optional>
#include <string>

#include "config/PrintLayout.h"
#include "print/PrintedPage.h"

namespace galvo::convert {

class PagePrinter {
 public:
  virtual ~PagePrinter() = default;
  // The document's bytes; none, with the reason in `problem` (UTF-8), when
  // the page could not be made.
  virtual std::optional<std::string> PrintPdf(const TPageContent& page, const TPrintLayout& layout,
                                              std::string& problem) = 0;
};

}  // namespace galvo::convert
