// The main window's menu "MENU_1" and its accelerator table "MAIN_ACCEL".
// The item texts carry their key hints as blanks and a letter, exactly as the
// menu has always shown them; the host must not trim or re-align them.

#include "resources/CommandIds.h"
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
       {Item(cmd::kNew, "&New"), Item(cmd::kOpen, "&Open              F2"), Item(cmd::kSave, "&Save              F3"),
        Item(cmd::kSaveAs, "Sa&ve as..."), Separator(), Item(cmd::kPageSetup, "Page se&tup"),
        Item(cmd::kPrint, "&Print               F5"), Separator(), Item(cmd::kConfigWrite, "&Config write"),
        Separator(), Item(cmd::kExit, "E&xit")}},
      {"&Work",
       {Item(cmd::kRun, "&Run             R"), Separator(), Item(cmd::kParameters, "&Measurement"),
        Item(cmd::kDescription, "&Description")}},
      {"&Range",
       {Item(cmd::kTimeAxis, "&X axis             X"), Item(cmd::kPotentialAxis, "&Y axis             Y"), Separator(),
        Item(cmd::kCurrent, "&Current            C"), Item(cmd::kPeriod, "&Measurement period")}},
      {"&Options",
       {Item(cmd::kTwoElectrodes, "&2 electrodes"), Item(cmd::kThreeElectrodes, "&3 electrodes"),
        Item(cmd::kFourElectrodes, "&4 electrodes"), Separator(), Item(cmd::kSlopeAnalysis, "&Slope analysis"),
        Separator(), Item(cmd::kPotentialLimits, "Potential &limits..."),
        Item(cmd::kCurrentProgramme, "Current &programme...")}},
      // 519 is the placeholder of method 0; the method list grows above it
      // at start-up and relabels it.
      {"&Methods",
       {Item(cmd::kInsertMethod, "&Insert method"), Item(cmd::kDeleteMethod, "&Delete method"), Separator(),
        Item(cmd::kMethodSlot0, "Item")}},
      {"&Setup",
       {Item(cmd::kPotentialCalibration, "&Potential calibration"),
        Item(cmd::kCurrentCalibration, "&Current calibration"), Separator(), Item(cmd::kAdcSetup, "&ADC setup"),
        Item(cmd::kGraphSetup, "&Graph setup")}},
      // Beyond the described menu.
      {"&Analysis",
       {Item(cmd::kTransitionTime, "&Transition time      T"), Item(cmd::kCellConstants, "&Cell constants..."),
        Item(cmd::kFitAxesToData, "&Fit axes to data"), Separator(), Item(cmd::kCompareWith, "Compare &with..."),
        Item(cmd::kClearComparison, "C&lear comparison")}},
      {"&Help",
       {Item(cmd::kHelpIndex, "&Help index       F1"), Item(cmd::kModuleInfo, "&Module info"),
        Item(cmd::kAbout, "&About...")}},
  };
  return menu;
}

TAcceleratorTable BuildMainAccelerators() {
  return TAcceleratorTable{"MAIN_ACCEL",
                           {{VirtualKey::R, cmd::kRun},
                            {VirtualKey::M, cmd::kParameters},
                            {VirtualKey::D, cmd::kDescription},
                            {VirtualKey::X, cmd::kTimeAxis},
                            {VirtualKey::Y, cmd::kPotentialAxis},
                            {VirtualKey::C, cmd::kCurrent},
                            {VirtualKey::P, cmd::kPeriod},
                            {VirtualKey::F1, cmd::kHelpIndex},
                            {VirtualKey::F2, cmd::kOpen},
                            {VirtualKey::F3, cmd::kSave},
                            {VirtualKey::F5, cmd::kPrint},
                            {VirtualKey::T, cmd::kTransitionTime}}};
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
