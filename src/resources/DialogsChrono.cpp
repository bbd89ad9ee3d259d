// The dialogs of the Analysis menu, beyond the described resources.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"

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
           Edit(101, 98, 8, 62, kNumberLimit),
           Text("Area A [cm2]:", 8, 26, 86),
           Edit(102, 98, 24, 62, kNumberLimit),
           Text("Diffusion D [cm2/s]:", 8, 42, 86),
           Edit(103, 98, 40, 62, kNumberLimit),
           DefaultButton(1, "&OK", 8, 62, 54),
           Button(2, "&Cancel", 106, 62, 54),
       }},
  };
}

}  // namespace galvo
