#include "core/RoundTripText.h"

#include <charconv>

namespace galvo {

// std::to_chars never consults the locale and, without a precision, gives
// the shortest text that round-trips.
void AppendRoundTrip(std::string& out, double value) {
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

std::string FormatRoundTrip(double value) {
  std::string out;
  AppendRoundTrip(out, value);
  return out;
}

}  // namespace galvo
