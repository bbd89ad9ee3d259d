// The potential and current calibration dialogs of the Setup menu. Their
// layout is the instrument's long-standing one, unit for unit. "&Execute" is
// the default button: Enter measures, it does not close the dialog.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"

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
              TextCentre("Potential calibration", 15, 7, 115, 9, 106),
              Text("Zero", 6, 23, 21),
              Edit(107, 29, 21, 39, kEntryLimit),
              Text("Cal", 77, 23, 17),
              Edit(108, 96, 21, 43, kEntryLimit),
              Frame(5, 38, 82, 43),
              Radio(101, "Zero", 13, 41, 26, 12),
              Radio(102, "Range", 46, 41, 31, 12),
              Text("Real potential", 17, 55, 60),
              // Nine characters ("1594.2248") of the dialog font's digits.
              Edit(103, 9, 65, 42, kPotentialLimit),
              Text("[mV]", 54, 67, 20),
              Text({}, 5, 83, 87, 105),
              Text("Potential range", 20, 95, 66),
              DropDown(104, 22, 106, 45, 52),
              DefaultButton(110, "&Execute", 96, 40, 43),
              Button(111, "&Help", 96, 64, 43),
              Button(2, "&Cancel", 96, 88, 43),
              Button(1, "&OK", 96, 107, 43),
          }};
}

TDialogTemplate CurrentCalibration() {
  return {"CALIBR_CURRENT",
          "Galvanostat",
          128,
          129,
          {
              Frame(6, 4, 115, 14),
              TextCentre("Current calibration", 9, 7, 109, 8, 105),
              Text("Zero", 5, 25, 17),
              Edit(106, 23, 23, 40, kEntryLimit),
              Text("Cal", 66, 25, 12),
              Edit(107, 79, 23, 42, kEntryLimit),
              Frame(6, 40, 69, 27),
              Radio(101, "Only zeroing", 10, 42, 54, 12),
              Radio(102, "Full calibration", 10, 54, 58, 12),
              Frame(6, 70, 69, 55),
              Text("Reference resistor", 10, 73, 63),
              Edit(103, 13, 84, 55, kResistorLimit),
              Text("Current range", 12, 99, 56),
              DropDown(104, 13, 109, 46, 61),
              DefaultButton(110, "&Execute", 84, 47, 37),
              Button(111, "&Help", 84, 70, 37),
              Button(2, "&Cancel", 84, 93, 37),
              Button(1, "&OK", 84, 111, 37),
          }};
}

}  // namespace

std::vector<TDialogTemplate> CalibDialogs() { return {PotentialCalibration(), CurrentCalibration()}; }

}  // namespace galvo
