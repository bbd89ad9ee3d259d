#pragma once
// CALIBR_POTENTIAL and CALIBR_CURRENT. The range list, Execute and Help carry
// the same ids in both, so the dialogs' common part addresses them alike;
// the rest differs between the two.

namespace galvo::calibration_ids {

inline constexpr int kRangeList = 104;
inline constexpr int kExecuteButton = 110;
inline constexpr int kHelpButton = 111;

}  // namespace galvo::calibration_ids
