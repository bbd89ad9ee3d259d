// The page setup dialog of the File menu.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"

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
           Edit(101, 39, 19, 24, kNumberLimit),
           Text("height", 10, 34, 26),
           Edit(102, 39, 32, 24, kNumberLimit),
           Frame(6, 53, 67, 42),
           Text("Margins [cm]:", 10, 55, 56),
           Text("left", 11, 70, 25),
           Edit(103, 39, 67, 24, kNumberLimit),
           Text("top", 11, 82, 25),
           Edit(104, 39, 80, 24, kNumberLimit),
           Button(105, "&Select font", 83, 16, 47),
           Button(106, "&Line color", 83, 34, 47),
           DefaultButton(1, "&OK", 83, 63, 47),
           Button(2, "&Cancel", 83, 81, 47),
       }},
  };
}

}  // namespace galvo
