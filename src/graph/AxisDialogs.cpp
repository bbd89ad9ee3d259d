#include "graph/AxisDialogs.h"

#include <optional>
#include <string_view>

#include "data/RecordState.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/AxisIds.h"
#include "shell/Shell.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

using AxisParser = std::optional<TAxisScale> (*)(std::string_view, std::string_view);

struct TAxisRange {
  FixedText<21> minimum;
  FixedText<21> maximum;
  TAxisScale scale;
};

class TAxisRangeDialog final : public DialogHandler {
 public:
  TAxisRangeDialog(const TAxisRange& range, AxisParser parse, std::string_view refusal)
      : range_(range), parse_(parse), refusal_(refusal) {}

  void OnInit(DialogHost& host) override {
    host.SetText(axis_ids::kMinimum, range_.minimum.Get());
    host.SetText(axis_ids::kMaximum, range_.maximum.Get());
  }

  void OnCommand(DialogHost& host, int id) override {
    if (id != dialog_ids::kOk) {
      DialogHandler::OnCommand(host, id);
      return;
    }
    TAxisRange typed;
    typed.minimum.Set(host.GetText(axis_ids::kMinimum));
    typed.maximum.Set(host.GetText(axis_ids::kMaximum));
    const std::optional<TAxisScale> scale = parse_(typed.minimum.Get(), typed.maximum.Get());
    if (!scale) {
      // The box takes the dialog's caption; the entries stay for correcting.
      host.MessageBox(refusal_, mb::kOkExclamation);
      return;
    }
    typed.scale = *scale;
    range_ = typed;
    host.End(dialog_ids::kOk);
  }

  const TAxisRange& range() const { return range_; }

 private:
  TAxisRange range_;
  AxisParser parse_;
  std::string_view refusal_;
};

// The dialog on a private copy; the result only after a valid OK.
std::optional<TAxisRange> RunAxisDialog(TShell& shell, std::string_view name, const TAxisRange& range, AxisParser parse,
                                        std::string_view refusal) {
  const TDialogTemplate* t = FindDialogTemplate(name);
  if (!t) return std::nullopt;
  TAxisRangeDialog dialog(range, parse, refusal);
  if (shell.Host().RunModal(*t, dialog) != dialog_ids::kOk) return std::nullopt;
  return dialog.range();
}

}  // namespace

void EditTimeAxis(TShell& shell, TRecordState& current) {
  const TAxisRange shown{current.record.timeMin, current.record.timeMax, current.timeScale};
  if (const auto result = RunAxisDialog(shell, "TIME_AXIS", shown, ParseTimeRange, "Invalid value of time")) {
    current.record.timeMin = result->minimum;
    current.record.timeMax = result->maximum;
    current.timeScale = result->scale;
  }
  // A warning only: the range stays in force, and it is repeated after
  // every use of the dialog while the range stays so.
  CheckPointCount(shell, current);
  shell.StoreRecordInMethod();
  shell.RepaintNow();
}

void EditPotentialAxis(TShell& shell, TRecordState& current) {
  const TAxisRange shown{current.record.potentialMin, current.record.potentialMax, current.potentialScale};
  if (const auto result =
          RunAxisDialog(shell, "POTENTIAL_AXIS", shown, ParsePotentialRange, "Invalid value of potential")) {
    current.record.potentialMin = result->minimum;
    current.record.potentialMax = result->maximum;
    current.potentialScale = result->scale;
  }
  shell.StoreRecordInMethod();
  shell.RepaintNow();
}

}  // namespace galvo
