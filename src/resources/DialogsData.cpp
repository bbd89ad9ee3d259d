// The measurement description dialog: the ten description lines of the record.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/DescriptionIds.h"
#include "resources/ids/DialogButtons.h"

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
  c.push_back(Edit(description_ids::kDate, 46, 8, 86, kLineLimit));
  c.push_back(Text("Time:", 140, 10, 24));
  c.push_back(Edit(description_ids::kTime, 166, 8, 94, kLineLimit));
  c.push_back(Text("Name:", 8, 26, 34));
  c.push_back(Edit(description_ids::kName, 46, 24, 214, kLineLimit));
  c.push_back(Text("Operator:", 8, 42, 34));
  c.push_back(Edit(description_ids::kOperator, 46, 40, 214, kLineLimit));
  // The six free lines, full width.
  for (int k = 0; k < description_ids::kFreeLines; ++k)
    c.push_back(Edit(description_ids::kFirstFreeLine + k, 8, 58 + 14 * k, 252, kLineLimit));
  c.push_back(DefaultButton(dialog_ids::kOk, "&OK", 76, 150, 54));
  c.push_back(Button(dialog_ids::kCancel, "&Cancel", 138, 150, 54));
  return dialog;
}

}  // namespace

std::vector<TDialogTemplate> DataDialogs() { return {Description()}; }

}  // namespace galvo
