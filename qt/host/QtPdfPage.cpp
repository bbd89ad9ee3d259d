#include "host/QtPdfPage.h"

#include <QPageLayout>

#include "host/QtPrintJob.h"

namespace galvo {

TPrintOutcome PrintPdfPage(const std::filesystem::path& file, const TPageContent& page, const TPrintLayout& layout,
                           const QPageSize& paper) {
  QtPrintJob job(file, QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
  return PrintPage(job, page, layout, false);
}

}  // namespace galvo
