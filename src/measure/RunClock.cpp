#include "measure/RunClock.h"

#include <cstdio>
#include <ctime>

namespace galvo {

TCivilTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DateText(const TCivilTime& moment) {
  char text[40];
  std::snprintf(text, sizeof text, "%d.%02d.%02d", moment.year, moment.month, moment.day);
  return text;
}

std::string TimeText(const TCivilTime& moment) {
  char text[40];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", moment.hour, moment.minute, moment.second);
  return text;
}

}  // namespace galvo
