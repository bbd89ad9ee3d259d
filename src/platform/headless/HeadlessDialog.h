#pragma once
// A modal dialog in the headless host: controls built from the template,
// driven by a test's script through the user's actions (type, check, select,
// press, a timer firing) and read back by id.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialog.h"
#include "platform/PixelBuffer.h"
#include "platform/TextRenderer.h"
#include "platform/headless/HeadlessCommonDialogs.h"
#include "platform/headless/HeadlessMessageBoxes.h"
#include "resources/DialogTemplate.h"

namespace galvo {

struct THeadlessControl {
  ControlKind kind = ControlKind::Static;
  int id = -1;
  std::string text;
  TRect rect;     // client pixels
  int limit = 0;  // edit fields: characters a user can type, 0 = no limit
  bool checked = false;
  bool enabled = true;
  std::vector<std::string> items;  // drop-down lists
  int selection = -1;
  // Edit fields: the selected characters [selectionStart, selectionEnd); the
  // caret stands at selectionEnd. Typing replaces the selection.
  std::size_t selectionStart = 0;
  std::size_t selectionEnd = 0;
  // Edit fields: characters typed that the code page cannot hold.
  std::u32string unheld;
};

// The dialog object set or read a control its template does not have: a
// handler and its template that disagree about an id. The call throws, so
// the test driving the dialog fails at once, naming the dialog and the id,
// instead of reading an empty text and passing on a wrong path.
class UnknownControlError final : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class HeadlessDialog final : public DialogHost {
 public:
  HeadlessDialog(const TDialogTemplate& dialogTemplate, DialogHandler& handler, HeadlessMessageBoxes& boxes,
                 HeadlessCommonDialogs& common, TextRenderer& text);
  HeadlessDialog(const HeadlessDialog&) = delete;
  HeadlessDialog& operator=(const HeadlessDialog&) = delete;

  // --- DialogHost, for the dialog object. Each throws UnknownControlError
  // for an id the template does not have.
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
  CommonDialogs& Common() override { return ownedCommon_; }
  void ShowHelp(std::string_view helpFile) override { helpRequests_.emplace_back(helpFile); }
  void End(int result) override;

  // --- The user's actions, for a test's script. Each does nothing and
  // answers false when the control is missing, greyed, of the wrong kind, or
  // the dialog has already ended.
  // Replaces an edit field's whole text, as a user who selects all of it
  // and types: cut at the field's limit, the caret after it.
  bool Type(int id, std::string_view text);
  // The same with a UTF-8 text, as a desktop field holds it: the field then
  // gives its Windows-1252 form and keeps the characters that form lost.
  bool TypeUtf8(int id, std::string_view text);
  // Keys typed into the control that has the focus, an edit field: they
  // replace its selection (or go in at the caret), as far as the limit lets
  // them, and the caret follows them.
  bool TypeKeys(std::string_view keys);
  // Sets a radio button's or check box's mark without telling the dialog.
  bool Check(int id, bool checked = true);
  // Chooses an entry of a drop-down list; the dialog hears of it as OnCommand(id).
  bool Select(int id, int index);
  // A click: check boxes toggle first; the dialog gets OnCommand(id).
  bool Press(int id);
  // Esc or the close box: OnCommand(2), whatever buttons the template has.
  bool PressEscape();
  // F1: the dialog's help chapter, where it names one (HelpTopic).
  bool PressF1();
  // A running timer fires once.
  bool FireTimer(int id);
  void AnswerNextMessageBox(int button) { boxes_.AnswerNext(button); }

  // --- Readers.
  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  bool HasControl(int id) const { return Find(id) != nullptr; }
  const THeadlessControl* Control(int id) const { return Find(id); }
  const std::vector<THeadlessControl>& Controls() const { return controls_; }
  bool IsEnabled(int id) const;
  std::vector<std::string> ListItems(int id) const;
  // The control with the focus: the one the dialog object chose, else the
  // first control that takes the focus; -1 for none.
  int Focus() const { return focus_; }
  // The selected part of an edit field's text.
  std::string SelectedText(int id) const;
  bool TimerRunning(int id) const { return timers_.count(id) != 0; }
  int TimerInterval(int id) const;  // 0 when not running
  // The boxes this dialog showed, in order.
  const std::vector<THeadlessMessageBox>& MessageBoxes() const { return shown_; }
  // Ids the dialog object addressed that its template does not have (each
  // also thrown as UnknownControlError).
  const std::vector<int>& UnknownControlIds() const { return unknownIds_; }
  // The help files this dialog asked for, in order.
  const std::vector<std::string>& HelpRequests() const { return helpRequests_; }
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  const PixelBuffer& Pixels() const { return pixels_; }

  // --- For the host.
  void Open();

 private:
  THeadlessControl* Find(int id);
  const THeadlessControl* Find(int id) const;
  THeadlessControl& FindForProgram(int id);
  const THeadlessControl& FindForProgram(int id) const;
  THeadlessControl* FindForUser(int id);
  void FocusOnOpening();

  DialogHandler& handler_;
  HeadlessMessageBoxes& boxes_;
  HeadlessOwnedCommonDialogs ownedCommon_;
  TextRenderer& text_;
  std::string name_;
  std::string caption_;
  std::vector<THeadlessControl> controls_;
  std::map<int, int> timers_;  // id -> milliseconds
  std::vector<THeadlessMessageBox> shown_;
  mutable std::vector<int> unknownIds_;  // kept by the const readers too
  std::vector<std::string> helpRequests_;
  PixelBuffer pixels_;
  int focus_ = -1;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace galvo
