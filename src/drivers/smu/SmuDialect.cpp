#include "drivers/smu/SmuDialect.h"

#include <cstdio>

namespace galvo {

std::unique_ptr<SmuDialect> MakeDialect2400();
std::unique_ptr<SmuDialect> MakeDialectB2900();

std::unique_ptr<SmuDialect> MakeSmuDialect(SmuFamily family) {
  return family == SmuFamily::B2900 ? MakeDialectB2900() : MakeDialect2400();
}

std::string ScpiNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9E", value);
  return text;
}

}  // namespace galvo
