#include "files/DescriptionDialog.h"

#include <array>
#include <string>

#include "core/Cp1252.h"
#include "data/MeasurementRecord.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/DescriptionIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

constexpr int kFirstField = description_ids::kFirstLine;  // kFirstField + k holds description line k
static_assert(description_ids::kLines == TMeasurementRecord::kDescriptionLines);
constexpr int kUnheldStyle = 1 | mb::kOkExclamation;  // OK, Cancel

using TDescriptionLines = std::array<FixedText<64>, TMeasurementRecord::kDescriptionLines>;

class TDescriptionDialog final : public DialogHandler {
 public:
  explicit TDescriptionDialog(const TDescriptionLines& lines) : lines_(lines) {}

  void OnInit(DialogHost& host) override {
    for (std::size_t k = 0; k < lines_.size(); ++k) host.SetText(Field(k), lines_[k].Get());
  }

  void OnCommand(DialogHost& host, int id) override {
    if (id == dialog_ids::kOk) {
      if (!ReplacementAccepted(host)) return;
      // Set cuts each line to the 63 characters it holds.
      for (std::size_t k = 0; k < lines_.size(); ++k) lines_[k].Set(host.GetText(Field(k)));
    }
    DialogHandler::OnCommand(host, id);
  }

  const TDescriptionLines& lines() const { return lines_; }

 private:
  static int Field(std::size_t k) { return kFirstField + static_cast<int>(k); }

  // The file, the export and the printed page hold Windows-1252 only: a
  // character typed beyond it would become '?' without a word. The user is
  // told which ones, line by line, and OK keeps the dialog open on Cancel.
  bool ReplacementAccepted(DialogHost& host) const {
    std::string listed;
    for (std::size_t k = 0; k < lines_.size(); ++k) {
      const std::u32string unheld = host.UnheldCharacters(Field(k));
      if (unheld.empty()) continue;
      listed += "\nLine " + std::to_string(k + 1) + ":";
      for (const char32_t c : unheld) listed += " " + CodePointName(c);
    }
    if (listed.empty()) return true;
    const std::string text = std::string(kUnheldText) + listed + "\n\n" + std::string(kUnheldChoice);
    return host.MessageBox(text, kUnheldStyle) == mb::kIdOk;
  }

  TDescriptionLines lines_;
};

}  // namespace

void EditDescription(TShell& shell, TMeasurementRecord& record) {
  TDescriptionDialog dialog(record.description);
  if (const TDialogTemplate* t = FindDialogTemplate("DESCRIPTION_0");
      t && shell.Host().RunModal(*t, dialog) == dialog_ids::kOk)
    record.description = dialog.lines();
  shell.StoreRecordInMethod();
  shell.RepaintNow();
}

}  // namespace galvo
