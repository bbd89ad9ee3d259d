#pragma once
// CALIBR_POTENTIAL; the ids it shares with CALIBR_CURRENT are in
// CalibrationIds.h.

#include "resources/ids/CalibrationIds.h"

namespace galvo::potential_calibration_ids {

inline constexpr int kZeroButton = 101;
inline constexpr int kRangeButton = 102;
inline constexpr int kPotentialField = 103;
inline constexpr int kResistorText = 105;
inline constexpr int kTitleField = 106;
inline constexpr int kOffsetField = 107;  // "Zero"
inline constexpr int kGainField = 108;    // "Cal"

}  // namespace galvo::potential_calibration_ids
