#include "measure/QuickSettings.h"

#include <string>

#include "config/SettingsRecord.h"
#include "data/RecordState.h"
#include "measure/Acquisition.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/CurrentIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

// "CURRENT": its one edit field holds the current text; OK keeps what was typed.
class TCurrentDialog final : public DialogHandler {
 public:
  explicit TCurrentDialog(std::string text) : text_(std::move(text)) {}
  void OnInit(DialogHost& host) override { host.SetText(current_ids::kValueField, text_); }
  void OnCommand(DialogHost& host, int id) override {
    if (id == dialog_ids::kOk) text_ = host.GetText(current_ids::kValueField);
    DialogHandler::OnCommand(host, id);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

void ApplyCurrentText(TShell& shell, TRecordState& current, std::string_view text) {
  const auto value = ParseCurrent(text);
  if (!value) {
    shell.ShowUserMessage(msg::kInvalidCurrent);
    return;
  }
  current.currentValue = *value;
  current.record.current.Set(text);
  shell.StoreRecordInMethod();
  shell.SetStatus(ids::kCurrentField, current.record.current.Get());
}

void EditCurrent(TShell& shell, TRecordState& current) {
  if (const TDialogTemplate* dialog = FindDialogTemplate("CURRENT")) {
    TCurrentDialog box(current.record.current.Get());
    if (shell.Host().RunModal(*dialog, box) == dialog_ids::kOk) ApplyCurrentText(shell, current, box.text());
  }
  shell.RepaintNow();
}

void SetElectrodes(WindowHost& host, TSettingsRecord& settings, std::uint8_t n) {
  host.CheckMenuItem(cmd::kElectrodeBase + settings.electrodes, false);
  host.CheckMenuItem(cmd::kElectrodeBase + n, true);
  settings.electrodes = n;
}

void ToggleSlopeAnalysis(WindowHost& host, TSettingsRecord& settings) {
  const bool on = settings.slopeAnalysis.Get() == TSettingsRecord::kSlopeAnalysisOn;
  host.CheckMenuItem(cmd::kSlopeAnalysis, !on);
  settings.slopeAnalysis.Set(on ? std::uint16_t{0} : TSettingsRecord::kSlopeAnalysisOn);
}

}  // namespace galvo
