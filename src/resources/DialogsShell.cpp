// The about box of the Help menu.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/DialogButtons.h"

namespace galvo {

using namespace dlg;

std::vector<TDialogTemplate> ShellDialogs() {
  return {
      {"ABOUT",
       "Galvotrace",
       196,
       108,
       {
           Frame(6, 6, 184, 40),
           IconAt("ICON_1", 12, 16),
           TextCentre("Measurement system and program", 38, 10, 120, kTextHeight),
           TextCentre("\"Galvotrace\"", 38, 21, 120, kTextHeight),
           TextCentre("v. 2.1", 38, 32, 120, kTextHeight),
           IconAt("ICON_2", 162, 16),
           Frame(6, 52, 184, 28),
           TextCentre("Galvotrace laboratory software", 10, 56, 176, kTextHeight),
           TextCentre("Electrochemistry instrument group", 10, 67, 176, kTextHeight),
           DefaultButton(dialog_ids::kOk, "&OK", 73, 88, 50),
       }},
  };
}

}  // namespace galvo
