#pragma once
// DEVICE_TEST_0: each module's row shows its library's name, then "OK" or
// "not ready" at the next id.

namespace galvo::module_test_ids {

inline constexpr int kAdcName = 101;
inline constexpr int kDacName = 103;
inline constexpr int kVornName = 105;
inline constexpr int kTimersName = 107;
// DEVICE_TEST_SMU only: an instrument on a link, its *IDN? and its self-test.
inline constexpr int kIdentity = 109;
inline constexpr int kSelfTest = 110;

constexpr int ReadinessOf(int nameId) { return nameId + 1; }

}  // namespace galvo::module_test_ids
