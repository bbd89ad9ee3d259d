#include "app/CommandTable.h"

#include <array>

#include "analysis/ZoomRectangle.h"
#include "app/MainWindow.h"
#include "app/ShellCommands.h"
#include "calib/CurrentCalibrationDialog.h"
#include "calib/PotentialCalibrationDialog.h"
#include "chrono/TransitionCommand.h"
#include "config/MethodCommands.h"
#include "files/DescriptionDialog.h"
#include "files/FileCommands.h"
#include "graph/AxisDialogs.h"
#include "graph/CompareCommands.h"
#include "graph/GraphSetupDialog.h"
#include "graph/GraphStyle.h"
#include "hwsetup/AdcInputDialog.h"
#include "hwsetup/ModuleTestDialog.h"
#include "measure/CurrentProgrammeDialog.h"
#include "measure/ParametersDialog.h"
#include "measure/PeriodDialog.h"
#include "measure/PotentialLimitsDialog.h"
#include "measure/QuickSettings.h"
#include "measure/RunMeasurement.h"
#include "print/PageSetupDialog.h"
#include "print/PrintExperiment.h"
#include "resources/CommandIds.h"

namespace galvo {
namespace {

struct TCommandEntry {
  int id;
  CommandHandler handler;
};

TWindowState& State(TMainWindow& w) { return TStateAccess::Of(w); }
// The record the dialogs and the methods edit.
TRecordState& Current(TMainWindow& w) { return State(w).experiment.current(); }

template <std::uint8_t N>
void SetElectrodesCommand(TMainWindow& w) {
  SetElectrodes(w.Host(), State(w).settings, N);
}

template <int Slot>
void SelectMethodCommand(TMainWindow& w) {
  SelectMethod(w.MethodContext(), Slot);
}

// Each handler hands its subsystem the groups it works on.
constexpr std::array kCommands{
    TCommandEntry{cmd::kNew, NewCommand},
    TCommandEntry{cmd::kOpen, [](TMainWindow& w) { OpenCommand(w.FileContext()); }},
    TCommandEntry{cmd::kSave, [](TMainWindow& w) { SaveCommand(w.FileContext()); }},
    TCommandEntry{cmd::kSaveAs, [](TMainWindow& w) { SaveAsCommand(w.FileContext()); }},
    TCommandEntry{cmd::kPageSetup, [](TMainWindow& w) { RunPageSetup(w, State(w).settings.printLayout); }},
    TCommandEntry{cmd::kPrint,
                  [](TMainWindow& w) {
                    TPrintContext c = w.PrintContext();
                    PrintExperiment(c);
                  }},
    TCommandEntry{cmd::kConfigWrite, ConfigWriteCommand},
    TCommandEntry{cmd::kExit, ExitCommand},
    TCommandEntry{cmd::kRun, [](TMainWindow& w) { RunMeasurement(w.RunContext()); }},
    TCommandEntry{cmd::kParameters, [](TMainWindow& w) { EditParameters(w.ParameterContext()); }},
    TCommandEntry{cmd::kDescription, [](TMainWindow& w) { EditDescription(w, Current(w).record); }},
    TCommandEntry{cmd::kTimeAxis, [](TMainWindow& w) { EditTimeAxis(w, Current(w)); }},
    TCommandEntry{cmd::kPotentialAxis, [](TMainWindow& w) { EditPotentialAxis(w, Current(w)); }},
    TCommandEntry{cmd::kCurrent, [](TMainWindow& w) { EditCurrent(w, Current(w)); }},
    TCommandEntry{cmd::kPeriod, [](TMainWindow& w) { EditPeriod(w, Current(w)); }},
    TCommandEntry{cmd::kTwoElectrodes, SetElectrodesCommand<2>},
    TCommandEntry{cmd::kThreeElectrodes, SetElectrodesCommand<3>},
    TCommandEntry{cmd::kFourElectrodes, SetElectrodesCommand<4>},
    TCommandEntry{cmd::kSlopeAnalysis, [](TMainWindow& w) { ToggleSlopeAnalysis(w.Host(), State(w).settings); }},
    TCommandEntry{cmd::kPotentialLimits,
                  [](TMainWindow& w) { EditPotentialLimits(w, State(w).limits, State(w).programConf); }},
    TCommandEntry{cmd::kCurrentProgramme,
                  [](TMainWindow& w) { EditCurrentProgramme(w, State(w).programme, State(w).programConf); }},
    TCommandEntry{cmd::kInsertMethod, [](TMainWindow& w) { InsertMethod(w.MethodContext()); }},
    TCommandEntry{cmd::kDeleteMethod, [](TMainWindow& w) { DeleteMethod(w.MethodContext()); }},
    TCommandEntry{MethodCommand(9), SelectMethodCommand<9>},
    TCommandEntry{MethodCommand(8), SelectMethodCommand<8>},
    TCommandEntry{MethodCommand(7), SelectMethodCommand<7>},
    TCommandEntry{MethodCommand(6), SelectMethodCommand<6>},
    TCommandEntry{MethodCommand(5), SelectMethodCommand<5>},
    TCommandEntry{MethodCommand(4), SelectMethodCommand<4>},
    TCommandEntry{MethodCommand(3), SelectMethodCommand<3>},
    TCommandEntry{MethodCommand(2), SelectMethodCommand<2>},
    TCommandEntry{MethodCommand(1), SelectMethodCommand<1>},
    TCommandEntry{MethodCommand(0), SelectMethodCommand<0>},
    TCommandEntry{cmd::kPotentialCalibration, [](TMainWindow& w) { RunPotentialCalibration(w.CalibrationContext()); }},
    TCommandEntry{cmd::kCurrentCalibration, [](TMainWindow& w) { RunCurrentCalibration(w.CalibrationContext()); }},
    TCommandEntry{cmd::kAdcSetup, [](TMainWindow& w) { SelectAdcInput(w, w.instrument(), State(w).settings); }},
    TCommandEntry{cmd::kGraphSetup,
                  [](TMainWindow& w) {
                    EditGraphSetup(w, State(w).settings, State(w).curvePen);
                    if (State(w).references.Recolour(GraphStyleOf(State(w).settings))) w.RepaintNow();
                  }},
    TCommandEntry{cmd::kCompareWith,
                  [](TMainWindow& w) {
                    CompareWith(w.FileContext(), State(w).references, GraphStyleOf(State(w).settings));
                  }},
    TCommandEntry{cmd::kClearComparison, [](TMainWindow& w) { ClearComparison(w, State(w).references); }},
    TCommandEntry{cmd::kHelpIndex, HelpIndexCommand},
    TCommandEntry{cmd::kModuleInfo, [](TMainWindow& w) { RunModuleTest(w, w.instrument()); }},
    TCommandEntry{cmd::kAbout, AboutCommand},
    TCommandEntry{cmd::kTransitionTime, [](TMainWindow& w) { ShowTransitionTime(w.TransitionContext()); }},
    TCommandEntry{cmd::kCellConstants,
                  [](TMainWindow& w) { EditCellConstants(w, State(w).cellConstants, State(w).programConf); }},
    TCommandEntry{cmd::kFitAxesToData, [](TMainWindow& w) { FitAxesAsZoom(w.AnalysisContext()); }},
};

}  // namespace

CommandHandler FindCommand(int id) {
  for (const auto& c : kCommands)
    if (c.id == id) return c.handler;
  return nullptr;
}

std::vector<int> RoutedCommands() {
  std::vector<int> ids;
  ids.reserve(kCommands.size());
  for (const auto& c : kCommands) ids.push_back(c.id);
  return ids;
}

}  // namespace galvo
