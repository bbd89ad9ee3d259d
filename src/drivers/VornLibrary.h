#pragma once
// The VORN potentiostat/galvanostat module's driver library: electrode
// configuration, current ranges, switching.

#include <cstdint>
#include <string>

namespace galvo {

class VornLibrary {
 public:
  virtual ~VornLibrary() = default;

  virtual bool VornIsReady() = 0;
  virtual std::string VornGetName() = 0;
  virtual void VornSetOwner(const std::string& owner) = 0;
  virtual std::string VornGetOwner() = 0;
  // May be asked without a claim.
  virtual bool VornSupportsElectrodes(std::uint8_t count) = 0;
  virtual void VornSetElectrodes(std::uint8_t count) = 0;
  // Selects the current range for the given full-scale current.
  virtual void VornSelectRangeFor(double amperes) = 0;
  virtual void VornSetRange(std::uint8_t range) = 0;
  virtual std::uint8_t VornGetRange() = 0;
  // Full-scale current of the range in use: 1 V at the DAC drives it.
  virtual double VornGetRangeFullScale() = 0;
  virtual std::string VornRangeNameFor(double amperes) = 0;
  virtual std::uint8_t VornFirstRange() = 0;
  virtual std::uint8_t VornLastRange() = 0;
  virtual std::string VornRangeName(std::uint8_t range) = 0;
  virtual double VornRangeFullScale(std::uint8_t range) = 0;
  virtual void VornZeroMode() = 0;
  virtual void VornMeasureMode() = 0;
  virtual void VornEnable() = 0;
  virtual void VornDisable() = 0;
  virtual void VornReset() = 0;
};

}  // namespace galvo
