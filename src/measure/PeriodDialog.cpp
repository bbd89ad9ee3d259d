#include "measure/PeriodDialog.h"

#include "core/NumberText.h"
#include "core/Rounding.h"
#include "measure/QuickSettings.h"
#include "platform/MessageBox.h"
#include "resources/Resources.h"
#include "data/RecordState.h"
#include "platform/Window.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

constexpr int kPeriodEdit = 101;
// The edit field holds 20 characters; a longer text the box was given (a
// period only a damaged file holds) is read, like the field gives it, cut.
constexpr std::size_t kPeriodTextLength = 20;
constexpr std::string_view kCaption = "Measurement period";
constexpr std::string_view kInvalidPeriod = "Invalid value of period";

}  // namespace

std::optional<Real48> PeriodFromMilliseconds(std::string_view text) {
  const std::optional<Extended> milliseconds = ParseDecimal(text);
  if (!milliseconds || !(*milliseconds > 0)) return std::nullopt;
  const std::optional<Real48> period = Real48::FromValue(*milliseconds / 1000);
  if (!period || !(period->Value() > 0)) return std::nullopt;
  return period;
}

std::string PeriodBoxText(Real48 period) {
  static constexpr Extended kHundredth = 0.01L;
  const Extended nearestHundredth = Real48::FromValueSaturating(kHundredth).Value();
  const Extended p = period.Value();
  return FormatFixed(p * 1000, p < nearestHundredth ? 1 : 0);
}

void TPeriodDialog::OnInit(DialogHost& host) { host.SetText(kPeriodEdit, PeriodBoxText(period_)); }

void TPeriodDialog::OnCommand(DialogHost& host, int id) {
  if (id == 1) {
    // A negative period is refused like 0: it could only give runs without
    // points.
    const std::optional<Real48> typed = PeriodFromMilliseconds(host.GetText(kPeriodEdit).substr(0, kPeriodTextLength));
    if (!typed) {
      host.MessageBox(kInvalidPeriod, mb::kOkExclamation, kCaption);
      return;
    }
    period_ = *typed;
  }
  DialogHandler::OnCommand(host, id);
}

void EditPeriod(TShell& shell, TRecordState& current) {
  TPeriodDialog dialog(current.record.period);
  if (const TDialogTemplate* box = FindDialogTemplate("PERIOD_MS")) shell.Host().RunModal(*box, dialog);
  current.record.period = dialog.period();
  CheckPointCount(shell, current);
  shell.StoreRecordInMethod();
  shell.RepaintNow();
}

}  // namespace galvo
