#pragma once
// A PDF file as a user sees it: its page count (pdfinfo), its text
// (pdftotext) and its first page rendered at 300 dots per inch (pdftoppm),
// all from poppler-utils.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace galvo::testing {

// An RGB image as pdftoppm writes it (binary PPM).
struct Rendered {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
  bool Dark(int x, int y) const {
    const unsigned char* p = At(x, y);
    return (p[0] + p[1] + p[2]) / 3 < 128;
  }
};

// Page 1 of the PDF at 300 dots per inch, or none (with the reason in `why`).
inline std::optional<Rendered> RenderAt300(const QString& pdf, std::string& why) {
  QTemporaryDir out;
  QProcess pdftoppm;
  pdftoppm.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"),
                  QStringLiteral("-singlefile"), pdf, out.filePath(QStringLiteral("page"))});
  if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) {
    why = "pdftoppm (poppler-utils) did not render the file: " + pdftoppm.errorString().toStdString() +
          pdftoppm.readAllStandardError().toStdString();
    return std::nullopt;
  }
  std::ifstream in(out.filePath(QStringLiteral("page.ppm")).toStdString(), std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Rendered image;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255) {
    why = "not a binary PPM";
    return std::nullopt;
  }
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return image;
}

inline int PdfPages(const QString& pdf) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  if (!info.waitForFinished(30000)) return -1;
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// The text of the document, as pdftotext finds it.
inline std::string PdfText(const QString& pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!text.waitForFinished(30000)) return {};
  return text.readAllStandardOutput().toStdString();
}

}  // namespace galvo::testing
