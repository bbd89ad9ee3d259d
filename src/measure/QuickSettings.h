#pragma once
// The one-at-a-time settings of the next run: the current, the electrode
// count, the slope-analysis switch, and the warning about too many points.

#include <cstdint>
#include <string_view>

namespace galvo {

class TMainWindow;

inline constexpr int kElectrodeItemBase = 399;  // menu item 399 + n: n electrodes
inline constexpr int kSlopeAnalysisItem = 404;

// Takes a current text: parsed into the current value, copied into the
// record and its method, shown in field 902. A text that does not parse
// shows user message 7 and changes nothing.
void ApplyCurrentText(TMainWindow& w, std::string_view text);

// Menu command 303 (accelerator C; also a double click on field 902).
void EditCurrent(TMainWindow& w);

// Menu commands 401-403: the check mark moves to item 399 + n. The driver is
// not asked (items it refuses are greyed).
void SetElectrodes(TMainWindow& w, std::uint8_t n);
template <std::uint8_t N>
void SetElectrodesCommand(TMainWindow& w) {
  SetElectrodes(w, N);
}

// Menu command 404.
void ToggleSlopeAnalysis(TMainWindow& w);

// User message 9 when the time axis and the period now in force give more
// than 16000 periods. A warning only: the run limits itself to 16001 points.
void CheckPointCount(TMainWindow& w);

}  // namespace galvo
