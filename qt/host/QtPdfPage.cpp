/*
 * Runs PrintPage on a QtPrintJob with one portrait paper size and no margins, the PDF going either
 * to a path or into a byte array.
 */
#include "host/QtPdfPage.h"

#include <QPageLayout>

#include "host/QtPrintJob.h"

namespace galvo {

TPrintOutcome PrintPdfPage(const std::filesystem::path& file, const TPageContent& page, const TPrintLayout& layout,
                           const QPageSize& paper) {
  QtPrintJob job(file, QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
  return PrintPage(job, page, layout, false);
}

TPdfDocument PdfPageDocument(const TPageContent& page, const TPrintLayout& layout, const QPageSize& paper) {
  TPdfDocument document;
  {
    // The delivery writes into `document` by reference, so the job lives in a block that ends
    // before `document` is returned.
    QtPrintJob job(
        [&document](const QByteArray& bytes) {
          document.bytes = bytes;
          return std::string();
        },
        QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    document.outcome = PrintPage(job, page, layout, false);
  }
  if (!document.outcome.ok()) document.bytes.clear();
  return document;
}

}  // namespace galvo
