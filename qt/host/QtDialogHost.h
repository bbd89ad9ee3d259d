#pragma once
// A modal dialog built from its template, run for a dialog object. Controls
// are made by kind at their template positions (dialog units through the
// pinned dialog font) and addressed by id; every control carries its id as
// its object name. Buttons, radio buttons, check boxes and a choice in a
// drop-down list reach DialogHandler::OnCommand; Esc and the close box reach
// it as Cancel (2). Typing in an edit field sends nothing.
//
// On opening the focus goes where the dialog object put it, else to the
// first control that takes it; an edit field getting it has its whole text
// selected, so that what the user types first replaces it.

#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "platform/Dialog.h"

class QDialog;
class QTimer;
class QWidget;

namespace galvo {

struct TControlTemplate;
class PreviewOverlay;
class QtCommonDialogs;
class QtHelpViewer;
class QtTextRenderer;

class QtDialogHost final : public DialogHost {
 public:
  // Help asked for by the dialog shows in `help` (the program's one viewer),
  // above the dialog; without one the dialog keeps a viewer of its own.
  QtDialogHost(const TDialogTemplate& dialog, DialogHandler& handler, QWidget* owner, QtHelpViewer* help = nullptr);
  ~QtDialogHost() override;
  QtDialogHost(const QtDialogHost&) = delete;
  QtDialogHost& operator=(const QtDialogHost&) = delete;

  // OnInit, then the modal loop; the value given to End.
  int Run();

  QDialog& Dialog() const;
  // nullptr for an id the template does not have.
  QWidget* Control(int id) const;

  void SetText(int id, std::string_view text) override;
  std::string GetText(int id) const override;
  std::u32string UnheldCharacters(int id) const override;
  void SetCheck(int id, bool checked) override;
  bool IsChecked(int id) const override;
  void EnableControl(int id, bool enabled) override;
  void SetFocus(int id) override;
  void ListClear(int id) override;
  void ListAdd(int id, std::string_view text) override;
  void ListSelect(int id, int index) override;
  int ListSelection(int id) const override;
  void SetCaption(std::string_view caption) override;
  int MessageBox(std::string_view text, int style, std::string_view caption = {}) override;
  void SetTimer(int id, int milliseconds) override;
  void KillTimer(int id) override;
  std::unique_ptr<Surface> ClientSurface() override;
  CommonDialogs& Common() override;
  void ShowHelp(std::string_view helpFile) override;
  void End(int result) override;

 private:
  class DialogWindow;

  void Build(const TDialogTemplate& dialog);
  QWidget* MakeControl(const TControlTemplate& control);
  void Command(int id);
  void FocusOnOpening();

  DialogHandler& handler_;
  std::unique_ptr<DialogWindow> window_;
  std::map<int, QPointer<QWidget>> controls_;
  std::map<int, QPointer<QTimer>> timers_;
  QPointer<PreviewOverlay> overlay_;
  std::unique_ptr<QtTextRenderer> text_;
  std::unique_ptr<QtCommonDialogs> common_;
  QtHelpViewer* help_ = nullptr;
  std::unique_ptr<QtHelpViewer> ownHelp_;
  std::string caption_;
  QPointer<QWidget> chosenFocus_;  // where the dialog object put the focus
  bool running_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace galvo
