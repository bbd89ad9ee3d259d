#pragma once
// The sampling period, typed in milliseconds: the "PERIOD_MS" box and the
// reading of a period text shared with the parameters dialog.

#include <optional>
#include <string>
#include <string_view>

#include "core/Real48.h"
#include "platform/Dialog.h"

namespace galvo {

class TShell;
struct TRecordState;

// The period in seconds for a text in milliseconds; none when the text is no
// number or the period would not be a positive Real48 (0, negative, or so
// small or large that it rounds to 0 or cannot be held).
std::optional<Real48> PeriodFromMilliseconds(std::string_view text);

// The period in milliseconds as an edit field shows it: a text of at most
// 20 characters that reads back as this very period, so that OK without an
// edit changes nothing. Fixed-point with at least `decimals` decimals and
// more only where fewer would read back as another period (12.4, 0.25);
// with an exponent where no fixed-point text of 20 characters does. A
// period that is no valid period (0 or less, only a damaged file holds one)
// is written with `decimals` decimals.
std::string PeriodText(Real48 period, int decimals);

// The period as the box shows it: PeriodText with 1 decimal below the Real48
// nearest 0.01 s, else with 0 (5.0, 10, 12.4).
std::string PeriodBoxText(Real48 period);

// "PERIOD_MS" on a private copy of the period. OK with a text that is no
// valid period keeps the box open behind "Invalid value of period".
class TPeriodDialog final : public DialogHandler {
 public:
  explicit TPeriodDialog(Real48 period) : period_(period) {}
  void OnInit(DialogHost& host) override;
  void OnCommand(DialogHost& host, int id) override;
  // The period typed on OK, or the one given after Cancel.
  Real48 period() const { return period_; }

 private:
  Real48 period_;
};

// Menu command 304 (accelerator P). The period given back, OK or Cancel, is
// stored, checked for too many points and copied into the method.
void EditPeriod(TShell& shell, TRecordState& current);

}  // namespace galvo
