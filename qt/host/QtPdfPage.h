#pragma once
// An experiment printed straight to a PDF file, without a window or a print
// dialog (for tools that turn data files into pages). Needs a
// QGuiApplication, which the offscreen platform can provide.

#include <QByteArray>
#include <QPageSize>
#include <filesystem>

#include "print/PrintedPage.h"

namespace galvo {

// One page of `paper` at 300 pixels per inch, as Print makes it for
// "Print to File (PDF)"; the outcome says whether the file was written.
TPrintOutcome PrintPdfPage(const std::filesystem::path& file, const TPageContent& page, const TPrintLayout& layout,
                           const QPageSize& paper = QPageSize(QPageSize::A4));

// The same page as a PDF document in memory.
struct TPdfDocument {
  TPrintOutcome outcome;
  QByteArray bytes;  // empty unless the outcome is ok
};
TPdfDocument PdfPageDocument(const TPageContent& page, const TPrintLayout& layout,
                             const QPageSize& paper = QPageSize(QPageSize::A4));

}  // namespace galvo
