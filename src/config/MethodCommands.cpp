#include "config/MethodCommands.h"

#include <string>

#include "app/MainWindow.h"
#include "app/UserMessages.h"
#include "core/NumberText.h"
#include "platform/Dialog.h"
#include "resources/Resources.h"

namespace galvo {
namespace {

constexpr int kEdit = 101;

// METHOD_INSERT and METHOD_DELETE: one edit field, empty at opening; OK
// keeps what was typed.
class TMethodTextDialog final : public DialogHandler {
 public:
  void OnInit(DialogHost& host) override { host.SetText(kEdit, ""); }
  void OnCommand(DialogHost& host, int id) override {
    if (id == 1) text_ = host.GetText(kEdit);
    DialogHandler::OnCommand(host, id);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The typed text after OK; none after Cancel.
std::optional<std::string> AskText(TMainWindow& w, std::string_view dialogName) {
  const TDialogTemplate* dialog = FindDialogTemplate(dialogName);
  if (!dialog) return std::nullopt;
  TMethodTextDialog handler;
  if (w.host().RunModal(*dialog, handler) != 1) return std::nullopt;
  return handler.text();
}

}  // namespace

void SelectMethod(TMainWindow& w, int slot) {
  if (slot < 0 || slot > w.config.lastMethodIndex) return;
  w.config.currentMethodIndex = static_cast<std::uint8_t>(slot);
  w.ApplyMethod();
}

void InsertMethod(TMainWindow& w) {
  TConfigRecord& c = w.config;
  if (c.lastMethodIndex >= TConfigRecord::kMaxMethodIndex) {
    w.ShowUserMessage(msg::kTooManyMethods);
    return;
  }
  const std::optional<std::string> name = AskText(w, "METHOD_INSERT");
  if (!name) return;

  const int n = ++c.lastMethodIndex;
  for (int k = n; k >= 1; --k) {
    c.methods[k] = c.methods[k - 1];
    c.methodNames[k] = c.methodNames[k - 1];
  }
  c.methods[0] = w.record;
  c.methodNames[0].Set(*name);
  // The new item goes on top; ApplyMethod relabels every item at once.
  w.host().InsertMenuItem(MethodCommand(n - 1), MethodCommand(n), *name);
  c.currentMethodIndex = 0;
  w.ApplyMethod();
}

void DeleteMethod(TMainWindow& w) {
  TConfigRecord& c = w.config;
  const int n = c.lastMethodIndex;
  if (n == 0) return;
  const std::optional<std::string> text = AskText(w, "METHOD_DELETE");
  if (!text) return;
  const std::optional<std::int32_t> k = ParseInteger(*text);
  if (!k || *k < 0 || *k > n) return;

  const int i = n - *k;
  w.host().DeleteMenuItem(MethodCommand(n));
  for (int j = i; j < n; ++j) {
    c.methods[j] = c.methods[j + 1];
    c.methodNames[j] = c.methodNames[j + 1];
  }
  c.lastMethodIndex = static_cast<std::uint8_t>(n - 1);
  // The current index stays where it was unless it now lies beyond the last
  // method, even when the slot at that index now holds another method.
  if (c.currentMethodIndex > c.lastMethodIndex) c.currentMethodIndex = c.lastMethodIndex;
  w.ApplyMethod();
}

}  // namespace galvo
