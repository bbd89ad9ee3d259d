#pragma once
// The small commands of the shell: New, Exit, the configuration write, the
// help index, the about box.

namespace galvo {

class TMainWindow;

void NewCommand(TMainWindow& w);
void ExitCommand(TMainWindow& w);
// "&Config write": the current record into its method, the live settings
// into the stored ones, the whole image into "galvtrac.ini" in the start
// directory. A failed write is told and the program goes on; the file is
// left as it was.
void ConfigWriteCommand(TMainWindow& w);
void HelpIndexCommand(TMainWindow& w);
void AboutCommand(TMainWindow& w);

// The help engine is asked by the name the program has always used; the host
// finds the document that stands for it.
inline constexpr const char* kHelpFile = "galvtrac.hlp";

}  // namespace galvo
