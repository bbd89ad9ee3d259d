// The ADC input selection and the module test window.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"

namespace galvo {

using namespace dlg;

namespace {

TDialogTemplate AdcInput() {
  // The caption is replaced by the ADC library's name when the dialog opens.
  return {"ADC_INPUT",
          "ADC",
          136,
          62,
          {
              Text("Select input", 8, 8, 120),
              DropDown(101, 8, 20, 120, 64),
              DefaultButton(1, "&OK", 8, 40, 54),
              Button(2, "&Cancel", 74, 40, 54),
          }};
}

TDialogTemplate ModuleTest() {
  TDialogTemplate dialog{"DEVICE_TEST_0", "Test of modules used", 206, 100, {}};
  auto& c = dialog.controls;
  c.push_back(Frame(6, 6, 194, 64));
  struct Row {
    std::string_view label;
    int nameId;
  };
  constexpr Row rows[] = {{"ADC module:", 101},
                          {"DAC module:", 103},
                          {"VORN module:", 105},
                          {"Timer module:", 107}};
  int y = 14;
  for (const Row& row : rows) {
    c.push_back(Text(row.label, 12, y, 52));
    // The library's identification text (20 characters) and "OK" / "not ready".
    c.push_back(Text({}, 66, y, 84, row.nameId));
    c.push_back(Text({}, 154, y, 40, row.nameId + 1));
    y += 14;
  }
  c.push_back(DefaultButton(1, "&OK", 78, 78, 50));
  return dialog;
}

}  // namespace

std::vector<TDialogTemplate> HwSetupDialogs() { return {AdcInput(), ModuleTest()}; }

}  // namespace galvo
