#pragma once
// POTENTIAL_LIMITS.

namespace galvo::potential_limits_ids {

inline constexpr int kStopAbove = 101;
inline constexpr int kStopBelow = 102;

}  // namespace galvo::potential_limits_ids
