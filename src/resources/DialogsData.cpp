// The measurement description dialog: the ten description lines of the record.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"

namespace galvo {

using namespace dlg;

namespace {

// A description line is a 64-byte field.
constexpr int kLineLimit = 63;

TDialogTemplate Description() {
  TDialogTemplate dialog{"DESCRIPTION_0", "Measurement description", 268, 172, {}};
  auto& c = dialog.controls;
  // Date and time share the top row; name and operator follow.
  c.push_back(Text("Date:", 8, 10, 34));
  c.push_back(Edit(101, 46, 8, 86, kLineLimit));
  c.push_back(Text("Time:", 140, 10, 24));
  c.push_back(Edit(102, 166, 8, 94, kLineLimit));
  c.push_back(Text("Name:", 8, 26, 34));
  c.push_back(Edit(103, 46, 24, 214, kLineLimit));
  c.push_back(Text("Operator:", 8, 42, 34));
  c.push_back(Edit(104, 46, 40, 214, kLineLimit));
  // The six free lines, full width.
  for (int k = 0; k < 6; ++k) c.push_back(Edit(105 + k, 8, 58 + 14 * k, 252, kLineLimit));
  c.push_back(DefaultButton(1, "&OK", 76, 150, 54));
  c.push_back(Button(2, "&Cancel", 138, 150, 54));
  return dialog;
}

}  // namespace

std::vector<TDialogTemplate> DataDialogs() { return {Description()}; }

}  // namespace galvo
