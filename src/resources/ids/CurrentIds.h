#pragma once
// CURRENT: the quick setting of the electrode current.

namespace galvo::current_ids {

inline constexpr int kValueField = 101;  // the current with its unit, as the record holds it

}  // namespace galvo::current_ids
