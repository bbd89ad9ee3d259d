#pragma once
// DESCRIPTION_0: field kFirstLine + k holds description line k (date, time,
// name, operator, then the free lines).

namespace galvo::description_ids {

inline constexpr int kDate = 101;
inline constexpr int kTime = 102;
inline constexpr int kName = 103;
inline constexpr int kOperator = 104;
inline constexpr int kFirstFreeLine = 105;
inline constexpr int kFreeLines = 6;

inline constexpr int kFirstLine = kDate;
inline constexpr int kLines = kFirstFreeLine + kFreeLines - kFirstLine;
static_assert(kLines == 10);

}  // namespace galvo::description_ids
