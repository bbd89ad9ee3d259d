#pragma once
// The headless, scriptable window host of the tests: the program runs on it
// as on the Qt host, and a test drives it as the user would (keys, commands,
// mouse, resizing, closing, answers to boxes and dialogs) and reads what the
// user would see (pixels, menu marks, status texts, title, boxes shown).
// Nothing here runs by itself: paint requests wait for PumpPaint (or for a
// run's ProcessEventsDroppingInput), as messages wait in a queue.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PixelBuffer.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessCommonDialogs.h"
#include "platform/headless/HeadlessDialog.h"
#include "platform/headless/HeadlessMenu.h"
#include "platform/headless/HeadlessMessageBoxes.h"
#include "platform/headless/HeadlessTextRenderer.h"
#include "resources/MenuTemplate.h"

namespace galvo {

struct THeadlessChild {
  ChildKind kind = ChildKind::StatusField;
  int id = -1;
  TRect rect;
  std::string text;
};

struct THeadlessDialogRun {
  std::string name;
  int result = 0;
  bool scripted = false;      // a script was queued for it
  bool closedByHost = false;  // still open when its script (or the lack of one) was done: closed as with Esc
};

using HeadlessDialogScript = std::function<void(HeadlessDialog&)>;

class HeadlessWindowHost final : public WindowHost {
 public:
  explicit HeadlessWindowHost(int clientWidth = 800, int clientHeight = 600);

  // --- WindowHost, for the program
  void SetEvents(WindowEvents* events) override { events_ = events; }
  void SetTitle(std::string_view title) override { title_ = std::string(title); }
  std::string Title() const override { return title_; }
  void SetIcon(std::string_view iconName) override { icon_ = std::string(iconName); }
  void SetMenu(const TMenuTemplate& menu) override { menu_.Build(menu); }
  void CheckMenuItem(int id, bool checked) override { menu_.Check(id, checked); }
  void EnableMenuItem(int id, bool enabled) override { menu_.Enable(id, enabled); }
  void InsertMenuItem(int beforeId, int id, std::string_view text) override { menu_.Insert(beforeId, id, text); }
  void SetMenuItemText(int id, std::string_view text) override { menu_.SetText(id, text); }
  void DeleteMenuItem(int id) override { menu_.Delete(id); }
  void SetAccelerators(const TAcceleratorTable& table) override;
  void CreateChild(ChildKind kind, int id, const TRect& rect, std::string_view text) override;
  void SetChildText(int id, std::string_view text) override;
  std::string ChildText(int id) const override;
  TPoint ClientSize() const override { return {pixels_.width(), pixels_.height()}; }
  TDesktopColours DesktopColours() const override { return desktopColours_; }
  std::unique_ptr<Surface> ClientSurface() override;
  void Invalidate() override { paintPending_ = true; }
  void RepaintNow() override;
  void SetCursor(Cursor cursor) override;
  bool IsKeyDown(AsyncKey key) override;
  int MessageBox(std::string_view text, std::string_view caption, int style) override;
  int RunModal(const TDialogTemplate& dialog, DialogHandler& handler) override;
  CommonDialogs& Common() override { return common_; }
  void ShowHelp(std::string_view helpFile) override { helpRequests_.emplace_back(helpFile); }
  bool ProcessEventsDroppingInput() override;
  void Destroy() override { destroyed_ = true; }

  // --- The window as the user handles it. Input (keys, commands, mouse,
  // clicks, closing) reaches the program only while no modal dialog is open,
  // outside ProcessEventsDroppingInput and before Destroy; each answers
  // whether it was delivered.
  // Shows the window: a size message with the current size, then a paint request.
  void Show();
  // A new client size: the backing image keeps what fits, the program gets
  // OnSize, then a paint request.
  void Resize(int width, int height);
  // Delivers a pending paint request (the client area is first erased to the
  // window colour, as the class background does). False when none was pending.
  bool PumpPaint();
  // A plain key: the accelerator table turns it into a command.
  bool SendKey(VirtualKey key);
  // A menu command (or a click on a button with that number).
  bool SendCommand(int id);
  // A click on the push button `id` among the child controls.
  bool ClickButton(int id);
  // A mouse message at client pixels; moves and a right release outside the
  // client area are not delivered, as the pointer is not captured.
  bool SendMouse(const TMouseEvent& event);
  void Activate(int code);
  // The close box: OnClose, and the window is destroyed when it agrees.
  bool Close();
  void SetKeyDown(AsyncKey key, bool down) { keys_[static_cast<std::size_t>(key)] = down; }
  // The desktop's colours as a test wants them (the classic scheme until then).
  void SetDesktopColours(const TDesktopColours& colours) { desktopColours_ = colours; }

  // What ProcessEventsDroppingInput reports: callback(callIndex) answers
  // whether Esc went down since the previous call (callIndex counts from 0).
  // Input the callback sends is dropped, as a run drops it.
  void OnProcessEvents(std::function<bool(int callIndex)> callback) { processEvents_ = std::move(callback); }
  int ProcessEventsCalls() const { return processEventsCalls_; }
  int DroppedInputs() const { return droppedInputs_; }

  // --- What the user sees.
  const PixelBuffer& Pixels() const { return pixels_; }
  bool PaintPending() const { return paintPending_; }
  int PaintCount() const { return paintCount_; }
  const std::string& IconName() const { return icon_; }
  Cursor CurrentCursor() const { return cursor_; }
  const std::vector<Cursor>& CursorLog() const { return cursorLog_; }
  bool IsDestroyed() const { return destroyed_; }
  bool InModal() const { return modalDepth_ > 0; }

  const HeadlessMenu& Menu() const { return menu_; }
  std::string MenuItemText(int id) const { return menu_.Text(id); }
  bool IsChecked(int id) const { return menu_.IsChecked(id); }
  bool IsEnabled(int id) const { return menu_.IsEnabled(id); }
  std::vector<int> MenuItemIds(int popupIndex) const { return menu_.Ids(popupIndex); }
  bool HasMenuItem(int id) const { return menu_.Has(id); }
  const std::vector<TAccelerator>& Accelerators() const { return accelerators_; }

  const std::vector<THeadlessChild>& Children() const { return children_; }
  std::optional<TRect> ChildRect(int id) const;
  std::optional<ChildKind> ChildKindOf(int id) const;

  // --- Message boxes (the main window's and the dialogs', in order).
  void AnswerNextMessageBox(int button) { boxes_.AnswerNext(button); }
  const std::vector<THeadlessMessageBox>& MessageBoxes() const { return boxes_.Shown(); }
  void ClearMessageBoxes() { boxes_.ForgetShown(); }
  std::size_t PendingMessageBoxAnswers() const { return boxes_.PendingAnswers(); }

  // --- Dialogs. The script runs after the dialog's OnInit, for the next
  // RunModal of the template with that name; scripts for one name run in
  // the order they were queued.
  void ScriptDialog(std::string name, HeadlessDialogScript script);
  std::size_t PendingDialogScripts() const;
  const std::vector<THeadlessDialogRun>& DialogLog() const { return dialogLog_; }
  std::vector<std::string> DialogNames() const;
  // The last dialog run, kept for reading after it ended (nullptr before any).
  const HeadlessDialog* LastDialog() const { return lastDialog_.get(); }
  // The last dialog's client area (empty before any dialog).
  const PixelBuffer& DialogPixels() const;

  // --- Common dialogs and help.
  HeadlessCommonDialogs& CommonDialogsScript() { return common_; }
  const HeadlessCommonDialogs& CommonDialogsScript() const { return common_; }
  const std::vector<std::string>& HelpRequests() const { return helpRequests_; }

 private:
  TDesktopColours desktopColours_;
  bool AcceptsInput();

  WindowEvents* events_ = nullptr;
  HeadlessTextRenderer text_;
  PixelBuffer pixels_;
  HeadlessMenu menu_;
  std::vector<TAccelerator> accelerators_;
  std::vector<THeadlessChild> children_;
  std::string title_;
  std::string icon_;
  Cursor cursor_ = Cursor::Arrow;
  std::vector<Cursor> cursorLog_;
  std::array<bool, 3> keys_{};
  HeadlessMessageBoxes boxes_;
  HeadlessCommonDialogs common_;
  std::map<std::string, std::deque<HeadlessDialogScript>> scripts_;
  std::vector<THeadlessDialogRun> dialogLog_;
  std::unique_ptr<HeadlessDialog> lastDialog_;
  PixelBuffer noDialogPixels_;
  std::vector<std::string> helpRequests_;
  std::function<bool(int)> processEvents_;
  int processEventsCalls_ = 0;
  int droppedInputs_ = 0;
  int paintCount_ = 0;
  int modalDepth_ = 0;
  bool droppingInput_ = false;
  bool paintPending_ = false;
  bool destroyed_ = false;
};

}  // namespace galvo
