#pragma once
// CALIBR_CURRENT; the ids it shares with CALIBR_POTENTIAL are in
// CalibrationIds.h.

#include "resources/ids/CalibrationIds.h"

namespace galvo::current_calibration_ids {

inline constexpr int kZeroingButton = 101;
inline constexpr int kFullButton = 102;
inline constexpr int kResistorField = 103;
inline constexpr int kTitleField = 105;
inline constexpr int kOffsetField = 106;  // "Zero"
inline constexpr int kGainField = 107;    // "Cal"

}  // namespace galvo::current_calibration_ids
