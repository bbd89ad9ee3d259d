#pragma once
// Which instrument the program drives: the one --instrument names, else the
// one the key "instrument" of galvotrace.conf names, else the simulator.

#include <memory>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

#include "conf/ProgramConf.h"
#include "drivers/DriverRegistry.h"

namespace galvo {

inline constexpr std::string_view kInstrumentKey = "instrument";

struct OpenedInstrument {
  std::unique_ptr<InstrumentDriver> driver;  // none when `refusal` says why
  std::string name;                          // as registered
  // What the user is to be told in a box once the window is up: a name in
  // galvotrace.conf that is no known instrument, or a file that could not
  // be read. The simulator is used then, and the box says so.
  std::vector<std::string> messages;
  // The command line named no known instrument: the program does not start
  // (a typing error is answered where it was typed), one line for stderr.
  std::string refusal;
};

// Chooses and makes the driver. `commandLineName` is what followed
// --instrument, if it was given; `conf` is galvotrace.conf as the program
// read it at start-up (an absent file: no setting).
OpenedInstrument OpenInstrument(const DriverRegistry& drivers, const std::optional<std::string>& commandLineName,
                                const TProgramConfLoad& conf);

}  // namespace galvo
