#pragma once
// The potential calibration ("CALIBR_POTENTIAL", command 601): for each ADC
// range the offset of the potential reading, measured with the input
// grounded ("Zero"), and its gain, measured with a known potential across
// the 10 kOhm reference resistor ("Range"): 80 % of the range's full scale,
// at most 1.6 V, driven by the galvanostat, or what an external voltmeter
// shows, typed in field 103 in millivolts.

#include <cstdint>
#include <filesystem>

#include "calib/CalibrationTable.h"
#include "platform/Dialog.h"

namespace galvo {

class WindowHost;
struct Instrument;
struct TCalibrationContext;

class TPotentialCalibrationDialog final : public DialogHandler {
 public:
  // Works on a copy of `target`, which OK overwrites.
  TPotentialCalibrationDialog(TCalibrationTable& target, Instrument& instrument, WindowHost& window,
                              std::filesystem::path directory);

  void OnInit(DialogHost& host) override;
  void OnCommand(DialogHost& host, int id) override;

  const TCalibrationTable& table() const { return table_; }

 private:
  void ChangeRange(DialogHost& host);
  // The output the next Execute measures: 0 V (Zero), or the expected
  // potential across the resistor through the copy's current calibration.
  void SetTestOutput(DialogHost& host);
  void Execute(DialogHost& host);
  void Confirm(DialogHost& host);
  bool RangeInTable() const;
  Real48& Offset();
  Real48& Gain();

  TCalibrationTable table_;
  TCalibrationTable& target_;
  Instrument& instrument_;
  WindowHost& window_;
  std::filesystem::path directory_;
  bool zeroMode_ = true;
  std::uint8_t range_ = 0;
};

// Claim, the chosen ADC input on its lowest range, the dialog, release, redraw.
void RunPotentialCalibration(const TCalibrationContext& c);

}  // namespace galvo
