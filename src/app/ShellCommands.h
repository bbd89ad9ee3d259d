#pragma once
// The small commands of the shell: New, Exit, the help index, the about box.

namespace galvo {

class TMainWindow;

void NewCommand(TMainWindow& w);
void ExitCommand(TMainWindow& w);
void HelpIndexCommand(TMainWindow& w);
void AboutCommand(TMainWindow& w);

inline constexpr const char* kHelpFile = "galvtrac.html";

}  // namespace galvo
