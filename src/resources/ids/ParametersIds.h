#pragma once
// PARAMETERS: seven edit fields in record order, then four hardware texts.
// The dialog walks both runs by id, so each run is numbered without a gap.

namespace galvo::parameters_ids {

inline constexpr int kTimeMin = 101;
inline constexpr int kTimeMax = 102;
inline constexpr int kPotentialMin = 103;
inline constexpr int kPotentialMax = 104;
inline constexpr int kCurrent = 105;
inline constexpr int kPeriod = 106;
inline constexpr int kElectrodes = 107;
inline constexpr int kAdcInputText = 108;
inline constexpr int kAdcRangeText = 109;
inline constexpr int kDacRangeText = 110;
inline constexpr int kVornRangeText = 111;

inline constexpr int kFirstEdit = kTimeMin;
inline constexpr int kEdits = kElectrodes - kTimeMin + 1;
inline constexpr int kFirstHardwareText = kAdcInputText;
inline constexpr int kHardwareTexts = kVornRangeText - kAdcInputText + 1;

}  // namespace galvo::parameters_ids
