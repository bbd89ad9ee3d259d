#pragma once
// The ADC module's driver library: the potential input.
// Reals are seconds, volts and amperes carried as doubles that always hold
// Real48 values (callers round before passing, drivers round what they give).

#include <cstdint>
#include <string>

namespace galvo {

class AdcLibrary {
 public:
  virtual ~AdcLibrary() = default;

  virtual bool AdcIsReady() = 0;
  virtual std::string AdcGetName() = 0;
  virtual void AdcSetOwner(const std::string& owner) = 0;
  virtual std::string AdcGetOwner() = 0;
  virtual std::uint8_t AdcFirstInput() = 0;
  virtual std::uint8_t AdcLastInput() = 0;
  virtual std::string AdcInputName(std::uint8_t input) = 0;
  virtual std::uint8_t AdcFirstRange() = 0;
  virtual std::uint8_t AdcLastRange() = 0;
  virtual std::string AdcRangeName(std::uint16_t input, std::uint8_t range) = 0;
  // Name of the range AdcSelectRangeFor would choose for these arguments.
  virtual std::string AdcRangeNameFor(std::uint8_t input, double volts) = 0;
  virtual double AdcRangeFullScale(std::uint16_t input, std::uint8_t range) = 0;
  virtual void AdcSelectRange(std::uint8_t input, std::uint8_t range) = 0;
  // Selects the input and a range for readings up to +-volts.
  virtual void AdcSelectRangeFor(std::uint8_t input, double volts) = 0;
  virtual std::uint16_t AdcGetInput() = 0;
  virtual std::uint8_t AdcGetRange() = 0;
  virtual void AdcPrepare() = 0;
  // The sampling loop: one start, directly followed by one read.
  virtual void AdcStartConversion() = 0;
  virtual std::uint16_t AdcReadRaw() = 0;
  virtual double AdcReadVolts() = 0;
  // Converts a (possibly fractional) mean of raw codes with the range in use.
  virtual double AdcRawToVolts(double code) = 0;
};

}  // namespace galvo
