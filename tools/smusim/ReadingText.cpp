#include "ReadingText.h"

#include <cstdio>

namespace galvo::smusim {

std::string Nr3(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.6E", value);
  return text;
}

std::string Nr1(long value) { return std::to_string(value); }

std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined.push_back(separator);
    joined += part;
  }
  return joined;
}

}  // namespace galvo::smusim
