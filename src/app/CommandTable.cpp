#include "app/CommandTable.h"

#include <array>

#include "app/ShellCommands.h"
#include "config/MethodCommands.h"
#include "data/DescriptionDialog.h"
#include "data/FileCommands.h"
#include "graph/AxisDialogs.h"
#include "graph/GraphSetupDialog.h"
#include "measure/ParametersDialog.h"
#include "measure/PeriodDialog.h"
#include "measure/QuickSettings.h"
#include "measure/RunMeasurement.h"

namespace galvo {
namespace {

struct TCommandEntry {
  int id;
  CommandHandler handler;
};

constexpr std::array kCommands{
    TCommandEntry{101, NewCommand},
    TCommandEntry{102, OpenCommand},
    TCommandEntry{103, SaveCommand},
    TCommandEntry{104, SaveAsCommand},
    TCommandEntry{107, ConfigWriteCommand},
    TCommandEntry{108, ExitCommand},
    TCommandEntry{201, RunMeasurement},
    TCommandEntry{202, EditParameters},
    TCommandEntry{203, EditDescription},
    TCommandEntry{301, EditTimeAxis},
    TCommandEntry{302, EditPotentialAxis},
    TCommandEntry{303, EditCurrent},
    TCommandEntry{304, EditPeriod},
    TCommandEntry{401, SetElectrodesCommand<2>},
    TCommandEntry{402, SetElectrodesCommand<3>},
    TCommandEntry{403, SetElectrodesCommand<4>},
    TCommandEntry{404, ToggleSlopeAnalysis},
    TCommandEntry{501, InsertMethod},
    TCommandEntry{502, DeleteMethod},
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
    TCommandEntry{604, EditGraphSetup},
    TCommandEntry{701, HelpIndexCommand},
    TCommandEntry{703, AboutCommand},
};

}  // namespace

CommandHandler FindCommand(int id) {
  for (const auto& c : kCommands)
    if (c.id == id) return c.handler;
  return nullptr;
}

}  // namespace galvo
