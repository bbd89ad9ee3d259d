#pragma once
// One table routes every menu command, accelerator and tool-bar button by
// number. A button and the menu item that share a number (201-203, 102, 103,
// 106) arrive as that one number and so reach the same handler.

namespace galvo {

class TMainWindow;

using CommandHandler = void (*)(TMainWindow&);

// nullptr: the number has no handler (yet); nothing happens.
CommandHandler FindCommand(int id);

}  // namespace galvo
