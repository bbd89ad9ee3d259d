// The dialogs of the Analysis menu, beyond the described resources.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/CellConstantsIds.h"
#include "resources/ids/DialogButtons.h"

namespace galvo {

using namespace dlg;

namespace {

constexpr int kNumberLimit = 20;

}  // namespace

std::vector<TDialogTemplate> ChronoDialogs() {
  return {
      {"CELL_CONSTANTS",
       "Cell constants",
       168,
       84,
       {
           Text("Electrons n (1 to 10):", 8, 10, 86),
           Edit(cell_constants_ids::kElectrons, 98, 8, 62, kNumberLimit),
           Text("Area A [cm2]:", 8, 26, 86),
           Edit(cell_constants_ids::kArea, 98, 24, 62, kNumberLimit),
           Text("Diffusion D [cm2/s]:", 8, 42, 86),
           Edit(cell_constants_ids::kDiffusion, 98, 40, 62, kNumberLimit),
           DefaultButton(dialog_ids::kOk, "&OK", 8, 62, 54),
           Button(dialog_ids::kCancel, "&Cancel", 106, 62, 54),
       }},
  };
}

}  // namespace galvo
