#include "qt/QtPagePrinter.h"

#include <QtGlobal>

#include "core/Cp1252.h"
#include "host/QtPdfPage.h"

namespace galvo::convert {
namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

QtPagePrinter::QtPagePrinter() = default;
QtPagePrinter::~QtPagePrinter() = default;

std::optional<std::string> QtPagePrinter::PrintPdf(const TPageContent& page, const TPrintLayout& layout,
                                                   std::string& problem) {
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Quiet);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  const TPdfDocument document = PdfPageDocument(page, layout);
  if (!document.outcome.ok()) {
    std::string message = Cp1252ToUtf8(PrintFailureMessage(document.outcome));
    for (char& c : message)
      if (c == '\n') c = ' ';
    problem = message;
    return std::nullopt;
  }
  return document.bytes.toStdString();
}

}  // namespace galvo::convert
