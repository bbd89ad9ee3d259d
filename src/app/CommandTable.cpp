#include "app/CommandTable.h"

#include <array>

#include "app/ShellCommands.h"
#include "data/DescriptionDialog.h"
#include "data/FileCommands.h"
#include "graph/AxisDialogs.h"
#include "graph/GraphSetupDialog.h"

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
    TCommandEntry{108, ExitCommand},
    TCommandEntry{203, EditDescription},
    TCommandEntry{301, EditTimeAxis},
    TCommandEntry{302, EditPotentialAxis},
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
