#pragma once
// PERIOD_MS: the quick setting of the measurement period.

namespace galvo::period_ids {

inline constexpr int kPeriodField = 101;

}  // namespace galvo::period_ids
