// The measurement parameters dialog and the two quick-setting boxes.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/CurrentIds.h"
#include "resources/ids/CurrentProgrammeIds.h"
#include "resources/ids/DialogButtons.h"
#include "resources/ids/ParametersIds.h"
#include "resources/ids/PeriodIds.h"
#include "resources/ids/PotentialLimitsIds.h"

namespace galvo {

using namespace dlg;

namespace {

// Every parameter text fills a 21-byte record field.
constexpr int kValueLimit = 20;

// One labelled edit row of the parameters dialog; the label sits on the
// edit's text line.
void AddEditRow(std::vector<TControlTemplate>& controls, std::string_view label, int id, int y) {
  controls.push_back(Text(label, 12, y + 2, 52));
  controls.push_back(Edit(id, 66, y, 52, kValueLimit));
}

// One row of the hardware info: label and the range name the run would use.
void AddInfoRow(std::vector<TControlTemplate>& controls, std::string_view label, int id, int y) {
  controls.push_back(Text(label, 136, y, 46));
  controls.push_back(Text({}, 184, y, 84, id));
}

TDialogTemplate Parameters() {
  TDialogTemplate dialog{"PARAMETERS", "Measurement parameters", 280, 154, {}};
  auto& c = dialog.controls;
  c.push_back(Group("Axes", 6, 6, 118, 76));
  AddEditRow(c, "Time min:", parameters_ids::kTimeMin, 18);
  AddEditRow(c, "Time max:", parameters_ids::kTimeMax, 33);
  AddEditRow(c, "Potential min:", parameters_ids::kPotentialMin, 48);
  AddEditRow(c, "Potential max:", parameters_ids::kPotentialMax, 63);
  c.push_back(Group("Measurement", 6, 88, 118, 60));
  AddEditRow(c, "Current:", parameters_ids::kCurrent, 100);
  AddEditRow(c, "Period [ms]:", parameters_ids::kPeriod, 115);
  AddEditRow(c, "Electrodes:", parameters_ids::kElectrodes, 130);
  c.push_back(Group("Hardware info", 130, 6, 144, 72));
  AddInfoRow(c, "ADC input:", parameters_ids::kAdcInputText, 20);
  AddInfoRow(c, "ADC range:", parameters_ids::kAdcRangeText, 34);
  AddInfoRow(c, "DAC range:", parameters_ids::kDacRangeText, 48);
  AddInfoRow(c, "VORN range:", parameters_ids::kVornRangeText, 62);
  c.push_back(DefaultButton(dialog_ids::kOk, "&OK", 160, 130, 50));
  c.push_back(Button(dialog_ids::kCancel, "&Cancel", 218, 130, 50));
  return dialog;
}

}  // namespace

std::vector<TDialogTemplate> MeasureDialogs() {
  return {
      Parameters(),
      {"CURRENT",
       "Current",
       150,
       62,
       {
           Text("Electrode current", 8, 8, 70),
           Text("[pA,nA,uA,mA,A]", 80, 8, 62),
           Edit(current_ids::kValueField, 8, 20, 134, kValueLimit),
           DefaultButton(dialog_ids::kOk, "&OK", 8, 40, 54),
           Button(dialog_ids::kCancel, "&Cancel", 88, 40, 54),
       }},
      {"PERIOD_MS",
       "Measurement period",
       150,
       52,
       {
           Text("Period [ms]:", 8, 10, 50),
           Edit(period_ids::kPeriodField, 60, 8, 82, kValueLimit),
           DefaultButton(dialog_ids::kOk, "&OK", 8, 30, 54),
           Button(dialog_ids::kCancel, "&Cancel", 88, 30, 54),
       }},
      // Beyond the described dialogs: the run's potential limits.
      {"POTENTIAL_LIMITS",
       "Potential limits",
       190,
       72,
       {
           Text("Stop above", 8, 10, 44),
           Edit(potential_limits_ids::kStopAbove, 54, 8, 70, kValueLimit),
           Text("Stop below", 8, 26, 44),
           Edit(potential_limits_ids::kStopBelow, 54, 24, 70, kValueLimit),
           Text("[uV,mV,V]", 8, 42, 60),
           Text("Empty: no limit", 8, 54, 80),
           DefaultButton(dialog_ids::kOk, "&OK", 132, 6, 50),
           Button(dialog_ids::kCancel, "&Cancel", 132, 24, 50),
       }},
      // Beyond the described dialogs: the run's current programme.
      {"CURRENT_PROGRAMME",
       "Current programme",
       300,
       92,
       {
           Text("Items, separated by \";\":", 8, 8, 200),
           Edit(current_programme_ids::kProgramme, 8, 20, 284, current_programme_ids::kProgrammeLength),
           Text("rest 10 s      step -8 uA for 20 s until -0.3 V", 8, 38, 220),
           Text("ramp 0 A to 5 uA over 2 s      repeat 3 (the last item)", 8, 48, 220),
           Text("Empty: one step at the record's current", 8, 58, 220),
           DefaultButton(dialog_ids::kOk, "&OK", 182, 72, 50),
           Button(dialog_ids::kCancel, "&Cancel", 242, 72, 50),
       }},
  };
}

}  // namespace galvo
