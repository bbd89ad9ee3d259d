#pragma once
// Short builders for the dialog templates, so each template reads like the
// dialog it describes: kind, id, text, then the rectangle in dialog units.

#include <string_view>

#include "resources/DialogTemplate.h"

namespace galvo::dlg {

// Height of a one-line edit field and of a push button in dialog units;
// static texts are one font line (8 units) high.
inline constexpr int kEditHeight = 12;
inline constexpr int kButtonHeight = 14;
inline constexpr int kTextHeight = 8;

inline TControlTemplate Text(std::string_view text, int x, int y, int cx, int id = -1) {
  return {ControlKind::Static, id, text, x, y, cx, kTextHeight, 0};
}
inline TControlTemplate TextRight(std::string_view text, int x, int y, int cx, int id = -1) {
  return {ControlKind::StaticRight, id, text, x, y, cx, kTextHeight, 0};
}
inline TControlTemplate TextCentre(std::string_view text, int x, int y, int cx, int cy, int id = -1) {
  return {ControlKind::StaticCentre, id, text, x, y, cx, cy, 0};
}
inline TControlTemplate Edit(int id, int x, int y, int cx, int limit, int cy = kEditHeight) {
  return {ControlKind::Edit, id, {}, x, y, cx, cy, limit};
}
inline TControlTemplate Button(int id, std::string_view text, int x, int y, int cx, int cy = kButtonHeight) {
  return {ControlKind::PushButton, id, text, x, y, cx, cy, 0};
}
inline TControlTemplate DefaultButton(int id, std::string_view text, int x, int y, int cx, int cy = kButtonHeight) {
  return {ControlKind::DefaultButton, id, text, x, y, cx, cy, 0};
}
inline TControlTemplate Radio(int id, std::string_view text, int x, int y, int cx, int cy) {
  return {ControlKind::RadioButton, id, text, x, y, cx, cy, 0};
}
inline TControlTemplate Group(std::string_view text, int x, int y, int cx, int cy, int id = -1) {
  return {ControlKind::GroupBox, id, text, x, y, cx, cy, 0};
}
// cy covers the opened list as well, as dialog resources have always counted it.
inline TControlTemplate DropDown(int id, int x, int y, int cx, int cy) {
  return {ControlKind::DropDownList, id, {}, x, y, cx, cy, 0};
}
inline TControlTemplate Frame(int x, int y, int cx, int cy) {
  return {ControlKind::BlackFrame, -1, {}, x, y, cx, cy, 0};
}
inline TControlTemplate IconAt(std::string_view icon, int x, int y) {
  // 32 x 32 pixels at 1.5 px per horizontal and 1.625 px per vertical unit.
  return {ControlKind::Icon, -1, icon, x, y, 22, 20, 0};
}

}  // namespace galvo::dlg
