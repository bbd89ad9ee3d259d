#include "measure/PeriodDialog.h"

#include <array>
#include <charconv>
#include <system_error>

#include "core/NumberText.h"
#include "core/Rounding.h"
#include "data/RecordState.h"
#include "measure/QuickSettings.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/PeriodIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

constexpr int kPeriodEdit = period_ids::kPeriodField;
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

std::string PeriodText(Real48 period, int decimals) {
  const Extended milliseconds = period.Value() * 1000;
  auto readsBack = [period](const std::string& text) {
    const std::optional<Real48> back = PeriodFromMilliseconds(text);
    return back && *back == period;
  };
  // Each decimal more makes the text longer; the field ends the search.
  for (int d = decimals; d < static_cast<int>(kPeriodTextLength); ++d) {
    std::string text = FormatFixed(milliseconds, d);
    if (text.size() > kPeriodTextLength) break;
    if (readsBack(text)) return text;
  }
  // Very small and very large periods: 13 significant digits always read
  // back as the 40-bit significand they came from.
  for (int digits = 0; digits <= 16; ++digits) {
    std::array<char, 32> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), milliseconds,
                                         std::chars_format::scientific, digits);
    if (ec != std::errc()) break;
    std::string text(buffer.data(), end);
    if (text.size() > kPeriodTextLength) break;
    if (readsBack(text)) return text;
  }
  return FormatFixed(milliseconds, decimals);
}

std::string PeriodBoxText(Real48 period) {
  static constexpr Extended kHundredth = 0.01L;
  const Extended nearestHundredth = Real48::FromValueSaturating(kHundredth).Value();
  return PeriodText(period, period.Value() < nearestHundredth ? 1 : 0);
}

void TPeriodDialog::OnInit(DialogHost& host) { host.SetText(kPeriodEdit, PeriodBoxText(period_)); }

void TPeriodDialog::OnCommand(DialogHost& host, int id) {
  if (id == dialog_ids::kOk) {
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
