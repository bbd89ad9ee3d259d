#pragma once
// The one-at-a-time settings of the next run: the current, the electrode
// count and the slope-analysis switch.

#include <cstdint>
#include <string_view>

#include "resources/CommandIds.h"

namespace galvo {

class TShell;
class WindowHost;
struct TRecordState;
struct TSettingsRecord;

// Takes a current text: parsed into the current value, copied into the
// record and its method, shown in field 902. A text that does not parse
// shows user message 7 and changes nothing.
void ApplyCurrentText(TShell& shell, TRecordState& current, std::string_view text);

// Menu command 303 (accelerator C; also a double click on field 902).
void EditCurrent(TShell& shell, TRecordState& current);

// Menu commands 401-403: the check mark moves to item 399 + n. The driver is
// not asked (items it refuses are greyed).
void SetElectrodes(WindowHost& host, TSettingsRecord& settings, std::uint8_t n);

// Menu command 404.
void ToggleSlopeAnalysis(WindowHost& host, TSettingsRecord& settings);

}  // namespace galvo
