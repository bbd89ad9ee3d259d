/*
 * Drives what both calibration dialogs share: buttons, range list and the frame of a measurement.
 * Typed entries go into the private copy table_, in the slot of range_, before a measurement, a
 * change of range or OK goes on. Only Confirm hands the copy on to target_.
 */
#include "calib/CalibrationDialog.h"

#include <algorithm>

#include "platform/MessageBox.h"

namespace galvo {

// Lists 0 to 9 end at 7. When `first` is beyond the table, as in 9 to 10, the result is 8, one
// below `first`, so the filling loop adds nothing.
int LastListedRange(std::uint8_t first, std::uint8_t last) {
  return std::min<int>(last, std::max<int>(first - 1, TCalibrationTable::kRanges - 1));
}

TCalibrationDialog::TCalibrationDialog(const TLayout& layout, TCalibrationTable& target, Instrument& instrument,
                                       WindowHost& window, std::filesystem::path directory)
    : table_(target),
      instrument_(instrument),
      layout_(layout),
      target_(target),
      window_(window),
      directory_(std::move(directory)) {}

void TCalibrationDialog::OnCommand(DialogHost& host, int id) {
  switch (id) {
    case kCalibrationExecuteButton: return Execute(host);
    case kCalibrationHelpButton: return host.ShowHelp(kCalibrationHelpFile);
    case dialog_ids::kOk: return Confirm(host);
    case dialog_ids::kCancel: return host.End(dialog_ids::kCancel);  // the copy goes with the dialog
    default: return OnControl(host, id);
  }
}

bool TCalibrationDialog::FollowRangeList(DialogHost& host, std::uint8_t first) {
  if (RangeInTable() && !ReadEntries(host)) {
    // The list has already moved to the new range, so it is set back to match the fields still on
    // show.
    host.ListSelect(kCalibrationRangeList, range_ - first);
    return false;
  }
  const int selected = host.ListSelection(kCalibrationRangeList);
  // A negative selection means none, and range_ then stays.
  if (selected >= 0) range_ = static_cast<std::uint8_t>(first + selected);
  return true;
}

void TCalibrationDialog::Tell(DialogHost& host, std::string_view message) {
  host.MessageBox(message, mb::kOkExclamation, layout_.title);
}

void TCalibrationDialog::Execute(DialogHost& host) {
  if (!RangeInTable() || !ReadyToMeasure(host)) return;
  TProcessingTitle processing(host, window_, layout_.titleField, layout_.title);
  if (!ReadEntries(host)) return processing.Idle();
  Measure(host, processing);
}

void TCalibrationDialog::Confirm(DialogHost& host) {
  if (RangeInTable() && !ReadEntries(host)) return;
  FinishCalibration(host, layout_.title, table_, target_, directory_);
}

}  // namespace galvo
