#pragma once
// A backend that can take all four modules in one step. Asked for owner by
// owner, two programs that claim at the same moment may both find the
// modules free and both write their names; a backend offering this reads
// every owner, decides and writes every name at once, so exactly one wins.

#include <cstdint>
#include <string>

namespace galvo {

// What a one-step claim found.
struct TModuleClaim {
  // The timer now carrying the owner's name with the three modules; 0 when
  // nothing was claimed.
  std::uint8_t timer = 0;
  // With timer 0: empty when another program holds a module or every timer;
  // otherwise why the owners could not be decided at all (where the names
  // are kept cannot be trusted or written), in words for the user.
  std::string problem;
  // With timer 0: the owners were decided, but the instrument itself could
  // not be set up (it refused, or did not answer); `problem` quotes it.
  bool instrumentRefused = false;
};

class OneStepClaim {
 public:
  virtual ~OneStepClaim() = default;

  // When the ADC, the DAC and the VORN are free and a timer is free: writes
  // owner into the three modules and the first free timer and returns that
  // timer's number. Otherwise writes nothing and returns timer 0.
  virtual TModuleClaim ClaimAllModules(const std::string& owner) = 0;
};

}  // namespace galvo
