#include "app/CommandTable.h"

#include <array>

#include "app/ShellCommands.h"

namespace galvo {
namespace {

struct TCommandEntry {
  int id;
  CommandHandler handler;
};

constexpr std::array kCommands{
    TCommandEntry{101, NewCommand},
    TCommandEntry{108, ExitCommand},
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
