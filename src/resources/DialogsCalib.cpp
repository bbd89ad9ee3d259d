// The potential and current calibration dialogs of the Setup menu. Their
// layout is the instrument's long-standing one, unit for unit. "&Execute" is
// the default button: Enter measures, it does not close the dialog.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/CurrentCalibrationIds.h"
#include "resources/ids/DialogButtons.h"
#include "resources/ids/PotentialCalibrationIds.h"

namespace galvo {

using namespace dlg;

namespace {

// Offsets and gains are read back from at most 19 characters, the real
// potential from at most 20, the reference resistor from at most 19.
constexpr int kEntryLimit = 19;
constexpr int kPotentialLimit = 20;
constexpr int kResistorLimit = 19;

TDialogTemplate PotentialCalibration() {
  return {"CALIBR_POTENTIAL",
          "Galvanostat",
          145,
          127,
          {
              Frame(5, 5, 134, 13),
              TextCentre("Potential calibration", 15, 7, 115, 9, potential_calibration_ids::kTitleField),
              Text("Zero", 6, 23, 21),
              Edit(potential_calibration_ids::kOffsetField, 29, 21, 39, kEntryLimit),
              Text("Cal", 77, 23, 17),
              Edit(potential_calibration_ids::kGainField, 96, 21, 43, kEntryLimit),
              Frame(5, 38, 82, 43),
              Radio(potential_calibration_ids::kZeroButton, "Zero", 13, 41, 26, 12),
              Radio(potential_calibration_ids::kRangeButton, "Range", 46, 41, 31, 12),
              Text("Real potential", 17, 55, 60),
              // Nine characters ("1594.2248") of the dialog font's digits.
              Edit(potential_calibration_ids::kPotentialField, 9, 65, 42, kPotentialLimit),
              Text("[mV]", 54, 67, 20),
              Text({}, 5, 83, 87, potential_calibration_ids::kResistorText),
              Text("Potential range", 20, 95, 66),
              DropDown(calibration_ids::kRangeList, 22, 106, 45, 52),
              DefaultButton(calibration_ids::kExecuteButton, "&Execute", 96, 40, 43),
              Button(calibration_ids::kHelpButton, "&Help", 96, 64, 43),
              Button(dialog_ids::kCancel, "&Cancel", 96, 88, 43),
              Button(dialog_ids::kOk, "&OK", 96, 107, 43),
          }};
}

TDialogTemplate CurrentCalibration() {
  return {"CALIBR_CURRENT",
          "Galvanostat",
          128,
          129,
          {
              Frame(6, 4, 115, 14),
              TextCentre("Current calibration", 9, 7, 109, 8, current_calibration_ids::kTitleField),
              Text("Zero", 5, 25, 17),
              Edit(current_calibration_ids::kOffsetField, 23, 23, 40, kEntryLimit),
              Text("Cal", 66, 25, 12),
              Edit(current_calibration_ids::kGainField, 79, 23, 42, kEntryLimit),
              Frame(6, 40, 69, 27),
              Radio(current_calibration_ids::kZeroingButton, "Only zeroing", 10, 42, 54, 12),
              Radio(current_calibration_ids::kFullButton, "Full calibration", 10, 54, 58, 12),
              Frame(6, 70, 69, 55),
              Text("Reference resistor", 10, 73, 63),
              Edit(current_calibration_ids::kResistorField, 13, 84, 55, kResistorLimit),
              Text("Current range", 12, 99, 56),
              DropDown(calibration_ids::kRangeList, 13, 109, 46, 61),
              DefaultButton(calibration_ids::kExecuteButton, "&Execute", 84, 47, 37),
              Button(calibration_ids::kHelpButton, "&Help", 84, 70, 37),
              Button(dialog_ids::kCancel, "&Cancel", 84, 93, 37),
              Button(dialog_ids::kOk, "&OK", 84, 111, 37),
          }};
}

}  // namespace

std::vector<TDialogTemplate> CalibDialogs() { return {PotentialCalibration(), CurrentCalibration()}; }

}  // namespace galvo
