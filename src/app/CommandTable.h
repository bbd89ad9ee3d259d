#pragma once
// One table routes every menu command, accelerator and tool-bar button by
// number. A button and the menu item that share a number (201-203, 102, 103,
// 106) arrive as that one number and so reach the same handler.

#include <vector>

namespace galvo {

class TMainWindow;

using CommandHandler = void (*)(TMainWindow&);

// nullptr: the number has no handler; nothing happens.
CommandHandler FindCommand(int id);

// Every number the table routes, in table order.
std::vector<int> RoutedCommands();

}  // namespace galvo
