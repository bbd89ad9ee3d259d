#pragma once
// The instrument drivers this program knows, by name: the name a lab writes
// in galvotrace.conf ("instrument = NAME") or gives with --instrument NAME.
// The simulator is one entry like any other ("sim"); a lab adds its own
// card's driver to the registry where the program makes it
// (StandardDrivers), and nothing else changes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/InstrumentDriver.h"

namespace galvo {

class TProgramConf;

struct TDriverEntry {
  std::string name;  // letters, digits, '-', '_' and '.'
  // Makes the driver once, at start-up; `conf` holds the driver's own
  // settings, if it has any (keys it names itself). Making never fails: a
  // card that is absent or refuses answers "not ready" at the claim.
  std::function<std::unique_ptr<InstrumentDriver>(const TProgramConf& conf)> make;
};

class DriverRegistry {
 public:
  // False, and nothing added, for a name that is not one or is taken
  // already (without regard to case), or an entry that makes nothing.
  bool Add(TDriverEntry entry);
  // Names match without regard to case, as the keys of galvotrace.conf do.
  const TDriverEntry* Find(std::string_view name) const;
  // "sim, mycard": the names in the order they were added, for messages.
  std::string Names() const;

 private:
  std::vector<TDriverEntry> entries_;
};

// The simulator's name, and the instrument used when none is named.
inline constexpr std::string_view kSimulatorName = "sim";

// The drivers built into this program: the simulator on the real clock,
// with its settings and owner names where the user's session keeps them.
DriverRegistry StandardDrivers();

}  // namespace galvo
