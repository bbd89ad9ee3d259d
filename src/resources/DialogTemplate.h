#pragma once
// Dialog templates as data: controls by id, kind, text and position in
// dialog units (one horizontal unit = a quarter of the dialog font's average
// character width, one vertical unit = an eighth of its height).

#include <string_view>
#include <vector>

namespace galvo {

enum class ControlKind {
  Static,       // text, left aligned
  StaticRight,  // text, right aligned
  StaticCentre,
  Edit,  // one-line edit field with a length limit
  PushButton,
  DefaultButton,
  RadioButton,  // plain: the dialog sets the check marks itself
  CheckBox,
  GroupBox,
  DropDownList,  // a list to choose from, no typing
  BlackFrame,    // a black frame rectangle
  Icon,          // text names the icon resource
};

struct TControlTemplate {
  ControlKind kind = ControlKind::Static;
  int id = -1;                       // -1: no id (labels, frames)
  std::string_view text;             // caption, initial text or icon name
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  int limit = 0;                     // edit: maximum characters (0 = no limit)
};

struct TDialogTemplate {
  std::string_view name;  // "ABOUT", "PARAMETERS", ...
  std::string_view caption;
  int cx = 0, cy = 0;  // client size in dialog units
  std::vector<TControlTemplate> controls;
};

}  // namespace galvo
