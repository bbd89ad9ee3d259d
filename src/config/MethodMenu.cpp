/*
 * Builds a menu label whose number falls as the slot rises: last index 3, slot 1 and the name
 * "Fast" give "&2 - Fast".
 */
#include "config/MethodMenu.h"

namespace galvo {

std::string MethodLabel(int lastIndex, int slot, std::string_view name) {
  return "&" + std::to_string(lastIndex - slot) + " - " + std::string(name);
}

}  // namespace galvo
