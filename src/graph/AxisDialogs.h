#pragma once
// The axis range dialogs: "TIME_AXIS" (command 301, key X) and
// "POTENTIAL_AXIS" (command 302, key Y), also run by a double click on the
// graph's labels. Each edits the minimum (edit 101) and maximum (edit 102)
// text of its axis and keeps the dialog open with a box of its own while
// the pair does not parse; only a pair that parses replaces the record's
// texts and the window's axis scale.

namespace galvo {

class TShell;
struct TRecordState;

// After the dialog, whichever button closed it, user message 9 warns when
// the time maximum divided by the sampling period exceeds 16000 periods.
void EditTimeAxis(TShell& shell, TRecordState& current);
void EditPotentialAxis(TShell& shell, TRecordState& current);

}  // namespace galvo
