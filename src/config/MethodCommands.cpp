/*
 * Carries out the method menu's commands on the stored methods, the current record and the menu
 * together. Selecting, inserting and deleting each change the slots or indexes first and then end
 * in ApplyMethod, which rewrites the labels and check mark and reloads the current record from its
 * slot. Menu commands are tied to slots, not to particular methods, so the number of menu items
 * must stay in step with `lastMethodIndex`.
 */
#include "config/MethodCommands.h"

#include <string>

#include "config/ConfigRecord.h"
#include "core/NumberText.h"
#include "data/RecordState.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "resources/Resources.h"
#include "resources/ids/MethodNameIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

constexpr int kEdit = method_name_ids::kField;

// METHOD_INSERT and METHOD_DELETE: one edit field, empty at opening; OK
// keeps what was typed.
class TMethodTextDialog final : public DialogHandler {
 public:
  void OnInit(DialogHost& host) override { host.SetText(kEdit, ""); }
  void OnCommand(DialogHost& host, int id) override {
    if (id == dialog_ids::kOk) text_ = host.GetText(kEdit);
    DialogHandler::OnCommand(host, id);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The typed text after OK; none after Cancel.
std::optional<std::string> AskText(const TMethodContext& c, std::string_view dialogName) {
  const TDialogTemplate* dialog = FindDialogTemplate(dialogName);
  // An unknown dialog name ends like Cancel, so callers have a single "no text" case. An empty
  // text confirmed with OK is still a value.
  if (!dialog) return std::nullopt;
  TMethodTextDialog handler;
  if (c.shell.Host().RunModal(*dialog, handler) != dialog_ids::kOk) return std::nullopt;
  return handler.text();
}

}  // namespace

void ApplyMethod(const TMethodContext& c) {
  WindowHost& host = c.shell.Host();
  const int last = c.config.lastMethodIndex;
  for (int i = 0; i <= last; ++i) {
    host.SetMenuItemText(MethodCommand(i), MethodLabel(last, i, c.config.methodNames[i].Get()));
    // Every mark is cleared first, since the item marked before is not remembered; the current one
    // is set after the loop.
    host.CheckMenuItem(MethodCommand(i), false);
  }
  host.CheckMenuItem(MethodCommand(c.config.currentMethodIndex), true);
  // Overwrites the current record, so anything in it that was not stored in a slot beforehand is
  // lost.
  c.current.record = c.config.methods[c.config.currentMethodIndex];
  c.current.DeriveValues();
  c.shell.SetStatus(ids::kCurrentField, c.current.record.current.Get());
  c.shell.RepaintNow();
}

void BuildMethodMenu(const TMethodContext& c) {
  // Each item is placed against the one of the slot below it, which must already exist, hence the
  // rising order. The blank text lasts until ApplyMethod writes the labels.
  for (int i = 1; i <= c.config.lastMethodIndex; ++i)
    c.shell.Host().InsertMenuItem(MethodCommand(i - 1), MethodCommand(i), " ");
}

void SelectMethod(const TMethodContext& c, int slot) {
  if (slot < 0 || slot > c.config.lastMethodIndex) return;
  c.config.currentMethodIndex = static_cast<std::uint8_t>(slot);
  ApplyMethod(c);
}

void InsertMethod(const TMethodContext& context) {
  TConfigRecord& c = context.config;
  if (c.lastMethodIndex >= TConfigRecord::kMaxMethodIndex) {
    context.shell.ShowUserMessage(msg::kTooManyMethods);
    return;
  }
  const std::optional<std::string> name = AskText(context, "METHOD_INSERT");
  if (!name) return;

  const int n = ++c.lastMethodIndex;
  // Runs from the top down so that each slot is copied before it is overwritten: with n = 3, 2
  // goes to 3, 1 to 2, 0 to 1.
  for (int k = n; k >= 1; --k) {
    c.methods[k] = c.methods[k - 1];
    c.methodNames[k] = c.methodNames[k - 1];
  }
  c.methods[0] = context.current.record;
  c.methodNames[0].Set(*name);
  // The new item goes on top; ApplyMethod relabels every item at once.
  context.shell.Host().InsertMenuItem(MethodCommand(n - 1), MethodCommand(n), *name);
  // Slot 0 has just received the current record, so ApplyMethod copies the same data back.
  c.currentMethodIndex = 0;
  ApplyMethod(context);
}

void DeleteMethod(const TMethodContext& context) {
  TConfigRecord& c = context.config;
  const int n = c.lastMethodIndex;
  if (n == 0) return;
  const std::optional<std::string> text = AskText(context, "METHOD_DELETE");
  if (!text) return;
  const std::optional<std::int32_t> k = ParseInteger(*text);
  if (!k || *k < 0 || *k > n) return;

  // Reverses the label's numbering (number = last - slot): with n = 4, typing 1 deletes slot 3.
  const int i = n - *k;
  // The item of the highest slot goes, whichever method was chosen, because the methods above the
  // gap move down one slot and ApplyMethod relabels the remaining items.
  context.shell.Host().DeleteMenuItem(MethodCommand(n));
  for (int j = i; j < n; ++j) {
    c.methods[j] = c.methods[j + 1];
    c.methodNames[j] = c.methodNames[j + 1];
  }
  c.lastMethodIndex = static_cast<std::uint8_t>(n - 1);
  // The current index stays where it was unless it now lies beyond the last
  // method, even when the slot at that index now holds another method.
  if (c.currentMethodIndex > c.lastMethodIndex) c.currentMethodIndex = c.lastMethodIndex;
  ApplyMethod(context);
}

}  // namespace galvo
