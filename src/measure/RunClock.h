#pragma once
// The date and clock time a run stamps into description lines 0 and 1. The
// main window reads them through a clock it is given, so a test can fix the
// moment.

#include <functional>
#include <string>

namespace galvo {

struct TCivilTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;  // hundredths are not kept
};

using WallClock = std::function<TCivilTime()>;

// The machine's local date and time now.
TCivilTime LocalNow();

// "1996.05.07": the year with no leading zeros, month and day in two digits.
std::string DateText(const TCivilTime& moment);
// "9:05:03": the hour with no leading zero, minute and second in two digits.
std::string TimeText(const TCivilTime& moment);

}  // namespace galvo
