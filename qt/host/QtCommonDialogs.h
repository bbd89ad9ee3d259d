#pragma once
// The common dialogs on Qt's own (not the desktop's native) dialogs, so that
// they look and behave the same everywhere. Titles and filter descriptions
// are Windows-1252 like every interface text; directories and file names are
// the file system's (UTF-8). A file chosen makes its directory the current
// one, as the classic dialogs leave it.

#include <QPointer>
#include <memory>

#include "platform/CommonDialogs.h"

class QPrinter;
class QWidget;

namespace galvo {

class QtCommonDialogs final : public CommonDialogs {
 public:
  explicit QtCommonDialogs(QWidget* owner);
  ~QtCommonDialogs() override;
  QtCommonDialogs(const QtCommonDialogs&) = delete;
  QtCommonDialogs& operator=(const QtCommonDialogs&) = delete;

  std::optional<TFileDialogResult> OpenFile(const TFileDialogRequest& request) override;
  std::optional<TFileDialogResult> SaveFile(const TFileDialogRequest& request) override;
  std::optional<TColour> ChooseColour(TColourRequest& request) override;
  std::optional<TFontChoice> ChooseFont(const TFontChoice& initial) override;
  std::unique_ptr<PrintJob> Print(TPrintRequest& request) override;

 private:
  class FileDialog;
  std::optional<TFileDialogResult> RunFileDialog(const TFileDialogRequest& request, bool save);

  QPointer<QWidget> owner_;
  // Made at their first use, children of the owner (gone with it).
  QPointer<FileDialog> openDialog_, saveDialog_;
  // The printer chosen last, kept for the next print dialog.
  std::shared_ptr<QPrinter> printer_;
};

}  // namespace galvo
