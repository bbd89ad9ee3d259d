#pragma once
// Numbers written for other programs to read back: the shortest decimal text
// that reads back to exactly the same double, '.' as the decimal point in
// every locale ("0.5", "-1.25e-05", "100"). Every Real48 value is a double,
// so this carries a stored value without loss.

#include <cstddef>
#include <string>

namespace galvo {

// No text is longer: sign, 17 digits, point, exponent ("-2.2250738585072014e-308").
inline constexpr std::size_t kRoundTripTextMax = 24;

// Writes at `at`, which has room for kRoundTripTextMax characters, and
// returns the end: long columns are written without a string per number.
char* WriteRoundTrip(char* at, double value);

void AppendRoundTrip(std::string& out, double value);
std::string FormatRoundTrip(double value);

}  // namespace galvo
