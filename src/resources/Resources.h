#pragma once
// The program's resources: the menu, the accelerator table, the icons and the
// dialog templates, looked up by name.

#include <string_view>

#include "resources/DialogTemplate.h"
#include "resources/MenuTemplate.h"

namespace galvo {

const TMenuTemplate& MainMenu();              // "MENU_1"
const TAcceleratorTable& MainAccelerators();  // "MAIN_ACCEL"
// nullptr for an unknown name.
const TDialogTemplate* FindDialogTemplate(std::string_view name);

// An icon as a 32 x 32 image, rows top to bottom, 0xAARRGGBB.
struct TIcon {
  int width = 32;
  int height = 32;
  const unsigned* pixels = nullptr;
};
const TIcon* FindIcon(std::string_view name);  // "ICON_1", "ICON_2"

}  // namespace galvo
