// The page setup dialog of the File menu.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/DialogButtons.h"
#include "resources/ids/PageSetupIds.h"

namespace galvo {

using namespace dlg;

namespace {
constexpr int kNumberLimit = 20;
}  // namespace

std::vector<TDialogTemplate> PrintDialogs() {
  return {
      {"PAGE_SETUP",
       "Page setup",
       137,
       101,
       {
           Frame(6, 6, 67, 43),
           Text("Size of frame [cm]:", 8, 8, 64),  // whole in the dialog font
           Text("width", 11, 21, 25),
           Edit(page_setup_ids::kWidthField, 39, 19, 24, kNumberLimit),
           Text("height", 10, 34, 26),
           Edit(page_setup_ids::kHeightField, 39, 32, 24, kNumberLimit),
           Frame(6, 53, 67, 42),
           Text("Margins [cm]:", 10, 55, 56),
           Text("left", 11, 70, 25),
           Edit(page_setup_ids::kLeftField, 39, 67, 24, kNumberLimit),
           Text("top", 11, 82, 25),
           Edit(page_setup_ids::kTopField, 39, 80, 24, kNumberLimit),
           Button(page_setup_ids::kFontButton, "&Select font", 83, 16, 47),
           Button(page_setup_ids::kLineColourButton, "&Line color", 83, 34, 47),
           DefaultButton(dialog_ids::kOk, "&OK", 83, 63, 47),
           Button(dialog_ids::kCancel, "&Cancel", 83, 81, 47),
       }},
  };
}

}  // namespace galvo
