#pragma once
// The DAC module's driver library: the output that sets the galvanostat current.

#include <cstdint>
#include <string>

namespace galvo {

class DacLibrary {
 public:
  virtual ~DacLibrary() = default;

  virtual bool DacIsReady() = 0;
  virtual std::string DacGetName() = 0;
  virtual void DacSetOwner(const std::string& owner) = 0;
  virtual std::string DacGetOwner() = 0;
  // Selects the output range for outputs up to +-volts.
  virtual void DacSelectRangeFor(double volts) = 0;
  // The output range in use: the index of the current calibration entries,
  // equal to the galvanostat's selected current range.
  virtual std::uint8_t DacGetRange() = 0;
  virtual void DacSetOutput(double volts) = 0;
  virtual std::string DacRangeNameFor(double volts) = 0;
};

}  // namespace galvo
