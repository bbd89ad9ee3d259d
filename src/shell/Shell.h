#pragma once
// What a command may ask of the main window beyond the state groups it is
// handed: the window host for its dialogs and boxes, and the few shared
// steps every command ends with. The main window implements it; commands
// never see the window itself.

#include <string>
#include <string_view>

namespace galvo {

class WindowHost;

class TShell {
 public:
  virtual WindowHost& Host() = 0;
  // Asks user message 3 when the points on screen are unsaved; false when
  // the user cancelled or the save did not happen.
  virtual bool ConfirmDiscard() = 0;
  // The whole client area redrawn at once.
  virtual void RepaintNow() = 0;
  virtual int ShowUserMessage(int code) = 0;
  virtual void SetStatus(int id, std::string_view text) = 0;
  // The empty graph on the whole client area, fixing the scale factors; the
  // read-outs emptied and the marks forgotten with the old picture.
  virtual void DrawGraphFrame() = 0;
  // The title from the file state: the program's name alone while the
  // points have no file, else with the file title.
  virtual void SetWindowTitle() = 0;
  // The current record copied into the current method's slot.
  virtual void StoreRecordInMethod() = 0;

 protected:
  ~TShell() = default;
};

// The one rule for the window title: the program's name, and the file title
// in brackets when there is one.
std::string WindowTitle(std::string_view fileTitle);

}  // namespace galvo
