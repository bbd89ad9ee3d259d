/*
 * Edits a record's description lines in a modal dialog that works on its own copy: the fields are
 * filled from it at the start and read back into it on command 1. The record takes the copy only
 * when the dialog returns 1.
 */
#include "data/DescriptionDialog.h"

#include <array>

#include "data/MeasurementRecord.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

constexpr int kFirstField = 101;  // field 101 + k holds description line k

using TDescriptionLines = std::array<FixedText<64>, TMeasurementRecord::kDescriptionLines>;

class TDescriptionDialog final : public DialogHandler {
 public:
  explicit TDescriptionDialog(const TDescriptionLines& lines) : lines_(lines) {}

  void OnInit(DialogHost& host) override {
    for (std::size_t k = 0; k < lines_.size(); ++k) host.SetText(Field(k), lines_[k].Get());
  }

  void OnCommand(DialogHost& host, int id) override {
    if (id == 1) {
      // No line is checked; Set cuts each to the 63 characters a line holds.
      for (std::size_t k = 0; k < lines_.size(); ++k) lines_[k].Set(host.GetText(Field(k)));
    }
    // Comes last, so the base handler gets every command, 1 included, with the copy already up to
    // date.
    DialogHandler::OnCommand(host, id);
  }

  const TDescriptionLines& lines() const { return lines_; }

 private:
  static int Field(std::size_t k) { return kFirstField + static_cast<int>(k); }

  TDescriptionLines lines_;
};

}  // namespace

void EditDescription(TShell& shell, TMeasurementRecord& record) {
  TDescriptionDialog dialog(record.description);
  if (const TDialogTemplate* t = FindDialogTemplate("DESCRIPTION_0"); t && shell.Host().RunModal(*t, dialog) == 1)
    record.description = dialog.lines();
  // Both calls run whatever the outcome, even when the template is not found and the record stays
  // as it was.
  shell.StoreRecordInMethod();
  shell.RepaintNow();
}

}  // namespace galvo
