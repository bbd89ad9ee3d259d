#pragma once
// What the two calibration commands work on: the table every measurement
// applies, the instrument they claim for as long as their dialog is open,
// the ADC input of the live settings, and the start directory where
// "vorn.cal" lives.

#include <cstdint>
#include <filesystem>

namespace galvo {

class TShell;
struct Instrument;
struct TCalibrationTable;

struct TCalibrationContext {
  TShell& shell;
  TCalibrationTable& calibration;
  std::uint8_t adcInput;
  Instrument& instrument;
  const std::filesystem::path& startDirectory;
};

}  // namespace galvo
