#pragma once
// The baud rates a serial link accepts: the standard termios ones from 300
// to 230400.

#include <termios.h>
#include <optional>
#include <string>

namespace galvo {

// The termios constant for `baud`, nothing for a rate outside the list.
std::optional<speed_t> TermiosSpeed(unsigned baud);

// "300, 600, ... 230400", for messages.
std::string SerialRateList();

}  // namespace galvo
