#pragma once
// Opening a device file for a link, with the messages a user can act on.

#include <string>

namespace galvo {

struct TOpenedDevice {
  int fd = -1;  // O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC; -1 when `problem` says why
  std::string problem;
};

// `what` names the kind of device in messages ("serial line").
TOpenedDevice OpenDevice(const std::string& path, const char* what);

}  // namespace galvo
