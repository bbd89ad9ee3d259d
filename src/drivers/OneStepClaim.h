#pragma once
// A backend that can take all four modules in one step. Asked for owner by
// owner, two programs that claim at the same moment may both find the
// modules free and both write their names; a backend offering this reads
// every owner, decides and writes every name at once, so exactly one wins.

#include <cstdint>
#include <string>

namespace galvo {

class OneStepClaim {
 public:
  virtual ~OneStepClaim() = default;

  // When the ADC, the DAC and the VORN are free and a timer is free: writes
  // owner into the three modules and the first free timer and returns that
  // timer's number. Otherwise writes nothing and returns 0.
  virtual std::uint8_t ClaimAllModules(const std::string& owner) = 0;
};

}  // namespace galvo
