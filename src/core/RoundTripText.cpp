#include "core/RoundTripText.h"

#include <charconv>

namespace galvo {

// std::to_chars never consults the locale and, without a precision, gives
// the shortest text that round-trips (the nearest of them, and the shorter
// of fixed and exponent notation).
char* WriteRoundTrip(char* at, double value) { return std::to_chars(at, at + kRoundTripTextMax, value).ptr; }

void AppendRoundTrip(std::string& out, double value) {
  char buffer[kRoundTripTextMax];
  out.append(buffer, WriteRoundTrip(buffer, value));
}

std::string FormatRoundTrip(double value) {
  std::string out;
  AppendRoundTrip(out, value);
  return out;
}

}  // namespace galvo
