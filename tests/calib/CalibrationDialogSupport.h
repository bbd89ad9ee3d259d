#pragma once
// The calibration dialogs on the headless main window with the simulated
// instrument on its virtual clock, started in a scratch directory.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calib/CalibrationTable.h"
#include "measure/SimAppFixture.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "support/StateAccess.h"

namespace galvo::testing {

inline Real48 R(Extended x) { return *Real48::FromValue(x); }

inline std::vector<std::uint8_t> TableBytes(const TCalibrationTable& t) {
  std::array<std::uint8_t, TCalibrationTable::kSize> b{};
  t.WriteTo(b);
  return {b.begin(), b.end()};
}

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mean of 2000 equal readings as the calibration adds them: the sum
// held as a 6-byte real after every addition.
inline Extended SeriesMean(Extended reading) {
  Extended sum = 0;
  for (int i = 0; i < 2000; ++i) sum = RoundToReal48Saturating(sum + reading);
  return sum / 2000;
}

class CalibrationDialogTest : public SimAppTest {
 protected:
  // Runs the dialog through its menu command with `script` acting in it.
  void Open(int command, const char* name, std::function<void(HeadlessDialog&)> script) {
    host->ScriptDialog(name, std::move(script));
    host->SendCommand(command);
  }
  double Now() { return sim->clock().Seconds(); }
  const TCalibrationTable& Table() { return StateOf(window()).calibration; }
  std::filesystem::path CalibrationFile() const { return directory.path() / "vorn.cal"; }
};

}  // namespace galvo::testing
