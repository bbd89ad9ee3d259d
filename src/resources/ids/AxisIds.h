#pragma once
// TIME_AXIS and POTENTIAL_AXIS: one template, the range's two ends.

namespace galvo::axis_ids {

inline constexpr int kMinimum = 101;
inline constexpr int kMaximum = 102;

}  // namespace galvo::axis_ids
