// The main window's menu "MENU_1" and its accelerator table "MAIN_ACCEL".
// The item texts carry their key hints as blanks and a letter, exactly as the
// menu has always shown them; the host must not trim or re-align them.

#include "resources/Resources.h"

namespace galvo {

namespace {

TMenuItem Item(int id, std::string_view text) { return TMenuItem{id, text, false}; }
TMenuItem Separator() { return TMenuItem{0, {}, true}; }

TMenuTemplate BuildMainMenu() {
  TMenuTemplate menu;
  menu.name = "MENU_1";
  menu.popups = {
      {"&File",
       {Item(101, "&New"), Item(102, "&Open              F2"), Item(103, "&Save              F3"),
        Item(104, "Sa&ve as..."), Separator(), Item(105, "Page se&tup"),
        Item(106, "&Print               F5"), Separator(), Item(107, "&Config write"), Separator(),
        Item(108, "E&xit")}},
      {"&Work",
       {Item(201, "&Run             R"), Separator(), Item(202, "&Measurement"),
        Item(203, "&Description")}},
      {"&Range",
       {Item(301, "&X axis             X"), Item(302, "&Y axis             Y"), Separator(),
        Item(303, "&Current            C"), Item(304, "&Measurement period")}},
      {"&Options",
       {Item(401, "&2 electrodes"), Item(402, "&3 electrodes"), Item(403, "&4 electrodes"),
        Separator(), Item(404, "&Slope analysis")}},
      // 519 is the placeholder of method 0; the method list grows above it
      // at start-up and relabels it.
      {"&Methods",
       {Item(501, "&Insert method"), Item(502, "&Delete method"), Separator(), Item(519, "Item")}},
      {"&Setup",
       {Item(601, "&Potential calibration"), Item(602, "&Current calibration"), Separator(),
        Item(603, "&ADC setup"), Item(604, "&Graph setup")}},
      {"&Help", {Item(701, "&Help index       F1"), Item(702, "&Module info"), Item(703, "&About...")}},
  };
  return menu;
}

TAcceleratorTable BuildMainAccelerators() {
  return TAcceleratorTable{"MAIN_ACCEL",
                           {{VirtualKey::R, 201},
                            {VirtualKey::M, 202},
                            {VirtualKey::D, 203},
                            {VirtualKey::X, 301},
                            {VirtualKey::Y, 302},
                            {VirtualKey::C, 303},
                            {VirtualKey::P, 304},
                            {VirtualKey::F1, 701},
                            {VirtualKey::F2, 102},
                            {VirtualKey::F3, 103},
                            {VirtualKey::F5, 106}}};
}

}  // namespace

const TMenuTemplate& MainMenu() {
  static const TMenuTemplate menu = BuildMainMenu();
  return menu;
}

const TAcceleratorTable& MainAccelerators() {
  static const TAcceleratorTable table = BuildMainAccelerators();
  return table;
}

}  // namespace galvo
