#pragma once
// Modal dialogs on templates. A dialog object (DialogHandler) works on a
// private copy of what it edits, sets and reads its controls by id through
// the DialogHost, and ends with a result. The same dialog object runs in the
// Qt host and in the headless host of the tests.

#include <memory>
#include <string>
#include <string_view>

#include "platform/CommonDialogs.h"
#include "platform/Surface.h"
#include "resources/ids/DialogButtons.h"

namespace galvo {

struct TDialogTemplate;

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  virtual void SetText(int id, std::string_view text) = 0;  // Windows-1252 text
  virtual std::string GetText(int id) const = 0;            // Windows-1252 text
  // The characters typed into edit field `id` that Windows-1252 cannot hold
  // (GetText gives '?' for each), each once; none in a host whose fields
  // hold Windows-1252 only.
  virtual std::u32string UnheldCharacters(int id) const {
    (void)id;
    return {};
  }
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool IsChecked(int id) const = 0;
  virtual void EnableControl(int id, bool enabled) = 0;
  virtual void SetFocus(int id) = 0;
  // Drop-down lists.
  virtual void ListClear(int id) = 0;
  virtual void ListAdd(int id, std::string_view text) = 0;
  virtual void ListSelect(int id, int index) = 0;  // -1: none
  virtual int ListSelection(int id) const = 0;
  virtual void SetCaption(std::string_view caption) = 0;

  // A message box owned by the dialog, captioned with the dialog's caption
  // unless one is given; the dialog stays open.
  virtual int MessageBox(std::string_view text, int style, std::string_view caption = {}) = 0;

  // Timers owned by the dialog: DialogHandler::OnTimer(id) every `ms`.
  virtual void SetTimer(int id, int milliseconds) = 0;
  virtual void KillTimer(int id) = 0;

  // A surface on the dialog's client area (pixels), for previews drawn at
  // moments the dialog chooses; what is drawn shows at once.
  virtual std::unique_ptr<Surface> ClientSurface() = 0;

  // The common dialogs, owned by this dialog.
  virtual CommonDialogs& Common() = 0;

  // Opens a help document at its contents in a viewer owned by this dialog,
  // which does not block it (the file name as the classic help engine knew
  // it, without a directory), or at the chapter an anchor after '#' names.
  virtual void ShowHelp(std::string_view helpFile) = 0;

  // Closes the dialog; RunModal returns `result`.
  virtual void End(int result) = 0;
};

class DialogHandler {
 public:
  virtual ~DialogHandler() = default;
  virtual void OnInit(DialogHost& host) = 0;
  // A button (or radio button, check box) was pressed. The default for OK
  // and Cancel (also Esc and the close box) is End(id); handlers that
  // check their input override it and end only when the input is good.
  virtual void OnCommand(DialogHost& host, int id) {
    if (id == dialog_ids::kOk || id == dialog_ids::kCancel) host.End(id);
  }
  virtual void OnTimer(DialogHost& host, int id) {
    (void)host;
    (void)id;
  }
  // The help chapter F1 opens, a help file with an anchor
  // ("galvtrac.html#limits"); none for a dialog whose F1 does nothing.
  virtual std::string_view HelpTopic() const { return {}; }
};

}  // namespace galvo
