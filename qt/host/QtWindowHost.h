#pragma once
// The main window on Qt Widgets: a top-level window with the menu bar, a
// client area that shows the program's pixel buffer, the child controls at
// fixed client pixels, accelerators, message boxes and modal dialogs.
//
// Painting: the client area keeps its picture in the buffer, so the screen
// is restored from it whenever Qt asks; the program paints (OnPaint) only
// when it asked (Invalidate), when the client area changed size, and at the
// first showing.
//
// Activation: Qt does not say whether a click activated the window. A window
// activated within a quarter of a second of a mouse press on it (before or
// after the activation) counts as activated by a click (code 2); otherwise
// it counts as activated by the keyboard or the program (code 1), reported
// when that quarter of a second has passed.
//
// During a run (ProcessEventsDroppingInput) the window keeps painting from
// its buffer, but the program hears nothing: no input, no paint, size or
// activation messages, no close. A size change is delivered after the run.

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/QtCanvas.h"
#include "platform/DamageSurface.h"
#include "platform/Window.h"

class QAction;
class QMainWindow;
class QShortcut;

namespace galvo {

class InputWatch;
class QtCommonDialogs;
class QtHelpViewer;
class QtMenu;
class QtTextRenderer;

class QtWindowHost final : public WindowHost, private CanvasListener {
 public:
  QtWindowHost();
  ~QtWindowHost() override;
  QtWindowHost(const QtWindowHost&) = delete;
  QtWindowHost& operator=(const QtWindowHost&) = delete;

  void Show();

  // For the program's entry and the tests.
  QMainWindow& Window() const;
  QtCanvas& Canvas() const;
  QAction* MenuAction(int id) const;
  QWidget* Child(int id) const;
  QtHelpViewer& Help() const;

  void SetEvents(WindowEvents* events) override;
  void SetTitle(std::string_view title) override;
  std::string Title() const override;
  void SetIcon(std::string_view iconName) override;
  void SetMenu(const TMenuTemplate& menu) override;
  void CheckMenuItem(int id, bool checked) override;
  void EnableMenuItem(int id, bool enabled) override;
  void InsertMenuItem(int beforeId, int id, std::string_view text) override;
  void SetMenuItemText(int id, std::string_view text) override;
  void DeleteMenuItem(int id) override;
  void SetAccelerators(const TAcceleratorTable& table) override;
  void CreateChild(ChildKind kind, int id, const TRect& rect, std::string_view text) override;
  void SetChildText(int id, std::string_view text) override;
  std::string ChildText(int id) const override;
  TPoint ClientSize() const override;
  // The window's palette: its button colour and its base (text background).
  TDesktopColours DesktopColours() const override;
  std::unique_ptr<Surface> ClientSurface() override;
  void Invalidate() override;
  void RepaintNow() override;
  void SetCursor(Cursor cursor) override;
  bool IsKeyDown(AsyncKey key) override;
  int MessageBox(std::string_view text, std::string_view caption, int style) override;
  int RunModal(const TDialogTemplate& dialog, DialogHandler& handler) override;
  CommonDialogs& Common() override;
  void ShowHelp(std::string_view helpFile) override;
  bool ProcessEventsDroppingInput() override;
  void Destroy() override;

 private:
  class MainWindow;

  void CanvasResized() override;
  void CanvasAboutToPaint() override;
  void CanvasMouse(const TMouseEvent& event) override;

  void Command(int id);
  void SyncSize();
  bool Closing();
  void Activated();
  void Deactivated();
  void PressedInWindow();
  void ReportActivation(int code);

  WindowEvents* events_ = nullptr;
  std::unique_ptr<MainWindow> window_;
  QPointer<QtCanvas> canvas_;
  std::unique_ptr<QtTextRenderer> text_;
  // Drawn on client surfaces, not yet shown.
  std::shared_ptr<TDamage> damage_ = std::make_shared<TDamage>();
  // When a run's turn last showed drawing.
  std::chrono::steady_clock::time_point drawingShownAt_{};
  std::unique_ptr<QtMenu> menu_;
  std::unique_ptr<InputWatch> watch_;
  std::unique_ptr<QtCommonDialogs> common_;
  std::unique_ptr<QtHelpViewer> help_;
  std::vector<QPointer<QShortcut>> shortcuts_;
  std::map<int, QPointer<QWidget>> children_;
  std::string title_;
  bool paintPending_ = true;
  bool busy_ = false;
  bool destroyed_ = false;
  QTimer activation_;
  std::optional<std::chrono::steady_clock::time_point> pressWhileInactive_;
};

}  // namespace galvo
