#include "measure/QuickSettings.h"

#include <string>

#include "app/MainWindow.h"
#include "app/UserMessages.h"
#include "measure/Acquisition.h"
#include "platform/Dialog.h"
#include "resources/Resources.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

// "CURRENT": edit 101 holds the current text; OK keeps what was typed.
class TCurrentDialog final : public DialogHandler {
 public:
  explicit TCurrentDialog(std::string text) : text_(std::move(text)) {}
  void OnInit(DialogHost& host) override { host.SetText(101, text_); }
  void OnCommand(DialogHost& host, int id) override {
    if (id == 1) text_ = host.GetText(101);
    DialogHandler::OnCommand(host, id);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

void ApplyCurrentText(TMainWindow& w, std::string_view text) {
  const auto current = ParseCurrent(text);
  if (!current) {
    w.ShowUserMessage(msg::kInvalidCurrent);
    return;
  }
  w.currentValue = *current;
  w.record.current.Set(text);
  w.StoreRecordInMethod();
  w.SetStatus(ids::kCurrentField, w.record.current.Get());
}

void EditCurrent(TMainWindow& w) {
  if (const TDialogTemplate* dialog = FindDialogTemplate("CURRENT")) {
    TCurrentDialog current(w.record.current.Get());
    if (w.host().RunModal(*dialog, current) == 1) ApplyCurrentText(w, current.text());
  }
  w.RepaintNow();
}

void SetElectrodes(TMainWindow& w, std::uint8_t n) {
  w.host().CheckMenuItem(kElectrodeItemBase + w.settings.electrodes, false);
  w.host().CheckMenuItem(kElectrodeItemBase + n, true);
  w.settings.electrodes = n;
}

void ToggleSlopeAnalysis(TMainWindow& w) {
  const bool on = w.settings.slopeAnalysis.Get() == TSettingsRecord::kSlopeAnalysisOn;
  w.host().CheckMenuItem(kSlopeAnalysisItem, !on);
  w.settings.slopeAnalysis.Set(on ? std::uint16_t{0} : TSettingsRecord::kSlopeAnalysisOn);
}

void CheckPointCount(TMainWindow& w) {
  // A period that is not positive (only a damaged file holds one) gives a
  // run without points, not too many of them.
  const Extended period = w.record.period.Value();
  if (period > 0 && w.timeScale.maximum.Value() / period > kMaxPeriods) w.ShowUserMessage(msg::kTooManyPoints);
}

}  // namespace galvo
