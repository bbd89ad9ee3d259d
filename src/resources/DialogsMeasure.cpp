// The measurement parameters dialog and the two quick-setting boxes.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"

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
  AddEditRow(c, "Time min:", 101, 18);
  AddEditRow(c, "Time max:", 102, 33);
  AddEditRow(c, "Potential min:", 103, 48);
  AddEditRow(c, "Potential max:", 104, 63);
  c.push_back(Group("Measurement", 6, 88, 118, 60));
  AddEditRow(c, "Current:", 105, 100);
  AddEditRow(c, "Period [ms]:", 106, 115);
  AddEditRow(c, "Electrodes:", 107, 130);
  c.push_back(Group("Hardware info", 130, 6, 144, 72));
  AddInfoRow(c, "ADC input:", 108, 20);
  AddInfoRow(c, "ADC range:", 109, 34);
  AddInfoRow(c, "DAC range:", 110, 48);
  AddInfoRow(c, "VORN range:", 111, 62);
  c.push_back(DefaultButton(1, "&OK", 160, 130, 50));
  c.push_back(Button(2, "&Cancel", 218, 130, 50));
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
           Edit(101, 8, 20, 134, kValueLimit),
           DefaultButton(1, "&OK", 8, 40, 54),
           Button(2, "&Cancel", 88, 40, 54),
       }},
      {"PERIOD_MS",
       "Measurement period",
       150,
       52,
       {
           Text("Period [ms]:", 8, 10, 50),
           Edit(101, 60, 8, 82, kValueLimit),
           DefaultButton(1, "&OK", 8, 30, 54),
           Button(2, "&Cancel", 88, 30, 54),
       }},
      // Beyond the described dialogs: the run's potential limits.
      {"POTENTIAL_LIMITS",
       "Potential limits",
       190,
       72,
       {
           Text("Stop above", 8, 10, 44),
           Edit(101, 54, 8, 70, kValueLimit),
           Text("Stop below", 8, 26, 44),
           Edit(102, 54, 24, 70, kValueLimit),
           Text("[uV,mV,V]", 8, 42, 60),
           Text("Empty: no limit", 8, 54, 80),
           DefaultButton(1, "&OK", 132, 6, 50),
           Button(2, "&Cancel", 132, 24, 50),
       }},
  };
}

}  // namespace galvo
