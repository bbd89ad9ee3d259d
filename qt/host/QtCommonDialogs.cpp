#include "host/QtCommonDialogs.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "host/QtPrintJob.h"
#include "host/QtText.h"

namespace galvo {
namespace {

QString FromFileSystem(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToFileSystem(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Qt reads a filter's patterns from the parentheses at the end of its text;
// the pattern given rules, the description keeps its text as stored.
QString QtFilter(const TFileFilter& filter) {
  const QString patterns = ToQt(filter.pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
  const QString description = ToQt(filter.description);
  const qsizetype open = description.lastIndexOf(QLatin1Char('('));
  if (description.endsWith(QLatin1Char(')')) && open > 0)
    return description.left(open) + QLatin1Char('(') + patterns + QLatin1Char(')');
  return description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QColor ToQColor(TColour c) { return QColor(c.red, c.green, c.blue); }
TColour FromQColor(const QColor& c) {
  return TColour::Rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
}

// The font chooser's sizes are those of a 96-pixel-per-inch screen, where the
// LOGFONT heights the settings keep were taken.
constexpr double kScreenPixelsPerPoint = 96.0 / 72.0;

QFont ScreenFont(const TFontChoice& choice) {
  QFont font(choice.faceName.empty() ? QStringLiteral("DejaVu Sans") : ToQt(choice.faceName));
  const int height = choice.height == 0 ? 13 : std::abs(choice.height);
  font.setPointSizeF(height / kScreenPixelsPerPoint);
  font.setWeight(static_cast<QFont::Weight>(choice.weight == 0 ? 400 : std::clamp(choice.weight, 1, 1000)));
  font.setItalic(choice.italic);
  font.setUnderline(choice.underline);
  font.setStrikeOut(choice.strikeOut);
  return font;
}

TFontChoice ChoiceFromFont(const QFont& font, TColour colour) {
  TFontChoice choice;
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() / kScreenPixelsPerPoint;
  choice.height = -static_cast<int>(std::lround(points * kScreenPixelsPerPoint));
  choice.weight = static_cast<int>(font.weight());
  choice.italic = font.italic();
  choice.underline = font.underline();
  choice.strikeOut = font.strikeOut();
  choice.faceName = FromQt(font.family()).substr(0, 31);
  choice.colour = colour;
  return choice;
}

}  // namespace

// A file dialog kept for every use of its kind (Open, or saving), set up
// afresh each time. A save dialog's question before a file is replaced is
// the program's when the request has one: No goes back to the dialog, as
// with the dialog's own question.
class QtCommonDialogs::FileDialog final : public QFileDialog {
 public:
  // Qt builds the dialog's buttons anew, icons and all, whenever the accept
  // mode is set: each dialog is set to its mode once.
  FileDialog(QWidget* owner, bool save) : QFileDialog(owner) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  }

  void SetQuestion(std::function<std::string(const std::string&)> question) {
    question_ = std::move(question);
    setOption(QFileDialog::DontConfirmOverwrite, static_cast<bool>(question_));
  }

  void accept() override {
    const QStringList files = selectedFiles();
    if (question_ && acceptMode() == QFileDialog::AcceptSave && !files.isEmpty() &&
        !QFileInfo(files.constFirst()).isDir()) {
      const std::string question = question_(ToFileSystem(files.constFirst()));
      if (!question.empty() &&
          QMessageBox::warning(this, windowTitle(), FromFileSystem(question), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) != QMessageBox::Yes)
        return;
    }
    QFileDialog::accept();
  }

 private:
  std::function<std::string(const std::string&)> question_;
};

namespace {

// Qt's print dialog offers ~/print.pdf (or a name in the current directory)
// for "Print to File (PDF)"; the program offers the file it was asked to,
// the data file's name beside it. The dialog fills its file field as it is
// shown, so the program's name goes in after that. Choosing the PDF entry
// stays the user's: setting the printer's output file would preselect it.
class PdfNamingPrintDialog final : public QPrintDialog {
 public:
  PdfNamingPrintDialog(QPrinter* printer, QWidget* owner, QString pdfFile)
      : QPrintDialog(printer, owner), pdfFile_(std::move(pdfFile)) {}

 protected:
  void showEvent(QShowEvent* event) override {
    QPrintDialog::showEvent(event);
    if (pdfFile_.isEmpty()) return;
    if (auto* field = findChild<QLineEdit*>(QStringLiteral("filename"))) field->setText(pdfFile_);
  }

 private:
  QString pdfFile_;
};

void ShowSwatch(QPushButton& button, const QColor& colour) {
  QPixmap swatch(24, 12);
  swatch.fill(colour);
  button.setIcon(QIcon(swatch));
}

}  // namespace

QtCommonDialogs::QtCommonDialogs(QWidget* owner) : owner_(owner) {}
// The file dialogs are the owner's children, but the owner may outlive this.
QtCommonDialogs::~QtCommonDialogs() {
  delete openDialog_.data();
  delete saveDialog_.data();
}

std::optional<TFileDialogResult> QtCommonDialogs::OpenFile(const TFileDialogRequest& request) {
  return RunFileDialog(request, false);
}

std::optional<TFileDialogResult> QtCommonDialogs::SaveFile(const TFileDialogRequest& request) {
  return RunFileDialog(request, true);
}

// One dialog serves every Open and one every Save as and export: a new
// QFileDialog for each use left some kilobytes behind every time (its icons'
// pixmaps under keys of their own, its model's caches), while the same dialog
// shown again finds them where it left them. The pixmaps its styled controls
// left in the application's pixmap cache go after each use. Everything a
// request sets is set again for each use; the places the user visited stay
// in the dialog's history.
std::optional<TFileDialogResult> QtCommonDialogs::RunFileDialog(const TFileDialogRequest& request, bool save) {
  QPointer<FileDialog>& kept = save ? saveDialog_ : openDialog_;
  if (!kept) kept = new FileDialog(owner_, save);
  FileDialog& dialog = *kept;
  dialog.setWindowTitle(ToQt(request.title));
  dialog.SetQuestion(save ? request.replaceQuestion : nullptr);
  QStringList filters;
  for (const TFileFilter& filter : request.filters) filters << QtFilter(filter);
  if (filters.isEmpty()) filters << QStringLiteral("All files (*)");
  dialog.setNameFilters(filters);
  filters = dialog.nameFilters();  // as Qt shows them: blanks run together
  const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
  dialog.selectNameFilter(filters[index - 1]);
  const QString directory = FromFileSystem(request.initialDirectory);
  dialog.setDirectory(!directory.isEmpty() && QDir(directory).exists() ? directory : QDir::currentPath());
  // The name field starts from the request, not from what the last use left
  // in it (Qt's selectFile passes over an empty name).
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (name) name->clear();
  if (!request.initialFile.empty()) dialog.selectFile(FromFileSystem(request.initialFile));
  const auto suffixFor = [&request, &filters](const QString& filter) {
    return FromFileSystem(DefaultExtensionFor(request, static_cast<int>(filters.indexOf(filter)) + 1));
  };
  dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
  QMetaObject::Connection typeFollows;
  if (request.extensionFromType)
    typeFollows =
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &suffixFor](const QString& filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // The name field's completion list is a window of its own: accepted with
  // Enter, it would stay on the screen with the dialog hidden.
  if (name && name->completer() && name->completer()->popup()) name->completer()->popup()->hide();
  QObject::disconnect(typeFollows);
  dialog.SetQuestion(nullptr);
  QPixmapCache::clear();
  if (!accepted) return std::nullopt;
  const QFileInfo chosen(dialog.selectedFiles().constFirst());
  QDir::setCurrent(chosen.absolutePath());
  TFileDialogResult result;
  result.path = ToFileSystem(chosen.absoluteFilePath());
  result.title = ToFileSystem(chosen.fileName());
  const qsizetype chosenFilter = request.filters.empty() ? -1 : filters.indexOf(dialog.selectedNameFilter());
  result.filterIndex = chosenFilter >= 0 ? static_cast<int>(chosenFilter) + 1 : request.filterIndex;
  return result;
}

// Qt keeps the custom colours for the whole application: they are set from
// the request before the chooser opens and read back after it closes, so the
// request owns them.
std::optional<TColour> QtCommonDialogs::ChooseColour(TColourRequest& request) {
  for (int i = 0; i < static_cast<int>(request.custom.size()); ++i)
    QColorDialog::setCustomColor(i, ToQColor(request.custom[static_cast<std::size_t>(i)]));
  QColorDialog dialog(ToQColor(request.initial), owner_);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  for (int i = 0; i < static_cast<int>(request.custom.size()); ++i)
    request.custom[static_cast<std::size_t>(i)] = FromQColor(QColorDialog::customColor(i));
  if (!confirmed) return std::nullopt;
  return FromQColor(dialog.selectedColor());
}

// Qt's font chooser has no colour among its effects; a colour button is added
// below its own controls.
std::optional<TFontChoice> QtCommonDialogs::ChooseFont(const TFontChoice& initial) {
  QFontDialog dialog(ScreenFont(initial), owner_);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  QColor colour = ToQColor(initial.colour);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    auto* button = new QPushButton(QStringLiteral("&Colour..."), &dialog);
    button->setAutoDefault(false);
    ShowSwatch(*button, colour);
    QObject::connect(button, &QPushButton::clicked, button, [&dialog, button, &colour] {
      QColorDialog chooser(colour, &dialog);
      chooser.setOption(QColorDialog::DontUseNativeDialog);
      if (chooser.exec() != QDialog::Accepted) return;
      colour = chooser.selectedColor();
      ShowSwatch(*button, colour);
    });
    grid->addWidget(button, grid->rowCount(), 0, Qt::AlignLeft);
  }
  // The chooser shows the nearest font it has: a stored face that is not
  // installed would come back as another one though the user chose nothing.
  const QFont shown = dialog.currentFont();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (dialog.selectedFont() == shown) {
    TFontChoice kept = initial;
    kept.colour = FromQColor(colour);
    return kept;
  }
  return ChoiceFromFont(dialog.selectedFont(), FromQColor(colour));
}

// Printing to a PDF file is offered ("Print to File (PDF)" among the
// printers): on this desktop it is how a page is kept or sent without a
// printer, and on a machine without printers it is the only target. A PDF
// page is drawn at 300 pixels per inch on the whole sheet. Page ranges are
// not offered; the program prints one page. The Selection range is offered
// as the request says, preselected as it was chosen last.
std::unique_ptr<PrintJob> QtCommonDialogs::Print(TPrintRequest& request) {
  if (!printer_) printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer_->setPrintRange(request.offerSelection && request.selection ? QPrinter::Selection : QPrinter::AllPages);
  PdfNamingPrintDialog dialog(printer_.get(), owner_, FromFileSystem(request.pdfFile));
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, request.offerSelection);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  // Qt's dialog keeps "Pages from ... to" even without page ranges; the
  // one page is all it can name.
  dialog.setMinMax(1, 1);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  request.selection = request.offerSelection && printer_->printRange() == QPrinter::Selection;
  if (printer_->outputFormat() == QPrinter::PdfFormat)
    return std::make_unique<QtPrintJob>(std::filesystem::path(ToFileSystem(printer_->outputFileName())),
                                        printer_->pageLayout());
  return std::make_unique<QtPrintJob>(printer_);
}

}  // namespace galvo
