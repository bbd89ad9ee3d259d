#pragma once
// The top-level window as the program sees it (WindowHost), and what the
// window tells the program (WindowEvents). The Qt host and the headless host
// of the tests implement WindowHost; TMainWindow implements WindowEvents.

#include <memory>
#include <string>
#include <string_view>

#include "core/Colour.h"
#include "platform/CommonDialogs.h"
#include "platform/Dialog.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace galvo {

struct TMenuTemplate;
struct TAcceleratorTable;
struct TDialogTemplate;

enum class Cursor { Arrow, Busy };
enum class AsyncKey { Escape, Control, Shift };
enum class ChildKind { BlackFrame, StatusField, PushButton };

// The mouse messages of the client area, in client pixels. A double click
// comes as the classic desktop sends it: press, release, double click,
// release (the second press is the double click itself; releases of the left
// button are not told). The pointer is not captured: moves and a right
// release outside the client area are not seen.
enum class MouseAction { LeftDown, LeftDoubleClick, RightDown, RightUp, Move };
struct TMouseEvent {
  MouseAction action = MouseAction::Move;
  int x = 0;
  int y = 0;
  bool shift = false;  // for a left press: the keys held when the press is handled
  bool control = false;
  bool leftButton = false;  // buttons held during a move
  bool rightButton = false;
};

// Activation codes of the classic desktop: 1 by keyboard or program, 2 by a click.
inline constexpr int kActivatedOther = 1;
inline constexpr int kActivatedByClick = 2;

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // A menu command, accelerator or button, by number.
  virtual void OnCommand(int id) = 0;
  // Paint the whole client area on this surface.
  virtual void OnPaint(Surface& surface) = 0;
  // The part of the client area OnPaint paints over whole, whatever was
  // there: a paint request's erase to the window colour may leave it out.
  // Empty (the default): OnPaint may leave any pixel as it found it.
  virtual TRect OpaqueArea() const { return {}; }
  virtual void OnSize(int width, int height) = 0;
  virtual void OnActivate(int code) = 0;
  virtual void OnMouse(const TMouseEvent& event) = 0;
  // The close box or the system menu: false keeps the window open.
  virtual bool OnClose() = 0;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  virtual void SetEvents(WindowEvents* events) = 0;
  virtual void SetTitle(std::string_view title) = 0;
  virtual std::string Title() const = 0;
  virtual void SetIcon(std::string_view iconName) = 0;

  // The menu, built from its template; items addressed by command number.
  virtual void SetMenu(const TMenuTemplate& menu) = 0;
  virtual void CheckMenuItem(int id, bool checked) = 0;
  virtual void EnableMenuItem(int id, bool enabled) = 0;  // false: greyed
  virtual void InsertMenuItem(int beforeId, int id, std::string_view text) = 0;
  virtual void SetMenuItemText(int id, std::string_view text) = 0;
  virtual void DeleteMenuItem(int id) = 0;
  // Plain keys acting only while the main window has the input.
  virtual void SetAccelerators(const TAcceleratorTable& table) = 0;

  // Child controls at fixed client pixels: frames, status fields, buttons.
  virtual void CreateChild(ChildKind kind, int id, const TRect& rect, std::string_view text) = 0;
  virtual void SetChildText(int id, std::string_view text) = 0;
  virtual std::string ChildText(int id) const = 0;

  virtual TPoint ClientSize() const = 0;
  // The colours of the desktop the window lives on.
  virtual TDesktopColours DesktopColours() const = 0;
  // A surface for the whole client area; what is drawn shows when the surface
  // is destroyed (or at once, as the host can).
  virtual std::unique_ptr<Surface> ClientSurface() = 0;
  // Ask for a paint message later.
  virtual void Invalidate() = 0;
  // Paint now, outside the event queue (OnPaint on a client surface), and
  // treat pending paint requests as satisfied.
  virtual void RepaintNow() = 0;

  virtual void SetCursor(Cursor cursor) = 0;
  virtual bool IsKeyDown(AsyncKey key) = 0;

  // Modal message box owned by the window; returns the button code.
  virtual int MessageBox(std::string_view text, std::string_view caption, int style) = 0;
  // Runs a modal dialog on the template; returns the value passed to End.
  virtual int RunModal(const TDialogTemplate& dialog, DialogHandler& handler) = 0;
  virtual CommonDialogs& Common() = 0;
  // Opens the help document at its index in a viewer that does not block.
  virtual void ShowHelp(std::string_view helpFile) = 0;

  // While a run samples without returning to the event loop: handle pending
  // paint and system events, drop every user input event (keys, mouse,
  // shortcuts) and remember whether Esc went down. Returns true when Esc was
  // pressed since the last call.
  virtual bool ProcessEventsDroppingInput() = 0;

  // Destroys the window; the event loop ends.
  virtual void Destroy() = 0;
};

}  // namespace galvo
