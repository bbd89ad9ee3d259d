// The ADC input selection and the module test window.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/AdcInputIds.h"
#include "resources/ids/DialogButtons.h"
#include "resources/ids/ModuleTestIds.h"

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
              DropDown(adc_input_ids::kInputList, 8, 20, 120, 64),
              DefaultButton(dialog_ids::kOk, "&OK", 8, 40, 54),
              Button(dialog_ids::kCancel, "&Cancel", 74, 40, 54),
          }};
}

// An instrument on a link: the same choice, and the potential it reads now
// at open circuit, refreshed while the window is open.
TDialogTemplate AdcInputWithReading() {
  return {"ADC_INPUT_SMU",
          "ADC",
          176,
          80,
          {
              Text("Select input", 8, 8, 160),
              DropDown(adc_input_ids::kInputList, 8, 20, 160, 64),
              Text("Reading now:", 8, 40, 52),
              Text({}, 62, 40, 106, adc_input_ids::kReading),
              DefaultButton(dialog_ids::kOk, "&OK", 28, 58, 54),
              Button(dialog_ids::kCancel, "&Cancel", 94, 58, 54),
          }};
}

// The module rows; an instrument on a link adds its identification and
// self-test below them, in a window of its own (the card's stays as it is).
TDialogTemplate ModuleTest(bool instrumentRows) {
  const int extra = instrumentRows ? 44 : 0;
  TDialogTemplate dialog{
      instrumentRows ? "DEVICE_TEST_SMU" : "DEVICE_TEST_0", "Test of modules used", 206 + 2 * extra, 100 + extra, {}};
  auto& c = dialog.controls;
  c.push_back(Frame(6, 6, 194 + 2 * extra, 64 + extra));
  struct Row {
    std::string_view label;
    int nameId;
  };
  constexpr Row rows[] = {{"ADC module:", module_test_ids::kAdcName},
                          {"DAC module:", module_test_ids::kDacName},
                          {"VORN module:", module_test_ids::kVornName},
                          {"Timer module:", module_test_ids::kTimersName}};
  int y = 14;
  for (const Row& row : rows) {
    c.push_back(Text(row.label, 12, y, 52));
    // The library's identification text (20 characters) and "OK" / "not ready".
    c.push_back(Text({}, 66, y, 84, row.nameId));
    c.push_back(Text({}, 154, y, 40, module_test_ids::ReadinessOf(row.nameId)));
    y += 14;
  }
  if (instrumentRows) {
    // The instrument's own answer to *IDN? (two lines' room) and its self-test.
    c.push_back(Text("Instrument:", 12, y, 52));
    c.push_back(Text({}, 66, y, 214, module_test_ids::kIdentity));
    c.back().cy = 20;
    c.push_back(Text("Self-test:", 12, y + 24, 52));
    c.push_back(Text({}, 66, y + 24, 214, module_test_ids::kSelfTest));
  }
  c.push_back(DefaultButton(dialog_ids::kOk, "&OK", 78 + extra, 78 + extra, 50));
  return dialog;
}

}  // namespace

std::vector<TDialogTemplate> HwSetupDialogs() {
  return {AdcInput(), AdcInputWithReading(), ModuleTest(false), ModuleTest(true)};
}

}  // namespace galvo
