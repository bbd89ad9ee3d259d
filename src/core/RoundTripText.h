#pragma once
// Numbers written for other programs to read back: the shortest decimal text
// that reads back to exactly the same double, '.' as the decimal point in
// every locale ("0.5", "-1.25e-05", "100"). Every Real48 value is a double,
// so this carries a stored value without loss.

#include <string>

namespace galvo {

void AppendRoundTrip(std::string& out, double value);
std::string FormatRoundTrip(double value);

}  // namespace galvo
