#pragma once
// The potential calibration ("CALIBR_POTENTIAL", command 601): for each ADC
// range the offset of the potential reading, measured with the input
// grounded ("Zero"), and its gain, measured with a known potential across
// the 10 kOhm reference resistor ("Range"): 80 % of the range's full scale,
// at most 1.6 V, driven by the galvanostat, or what an external voltmeter
// shows, typed in field 103 in millivolts.

#include "calib/CalibrationDialog.h"

namespace galvo {

struct TCalibrationContext;

class TPotentialCalibrationDialog final : public TCalibrationDialog {
 public:
  // Works on a copy of `target`, which OK overwrites.
  TPotentialCalibrationDialog(TCalibrationTable& target, Instrument& instrument, WindowHost& window,
                              std::filesystem::path directory);

  void OnInit(DialogHost& host) override;

 private:
  void OnControl(DialogHost& host, int id) override;
  void Measure(DialogHost& host, TProcessingTitle& processing) override;
  void ChangeRange(DialogHost& host);
  // The output the next Execute measures: 0 V (Zero), or the expected
  // potential across the resistor through the copy's current calibration.
  void SetTestOutput(DialogHost& host);

  bool zeroMode_ = true;
};

// Claim, the chosen ADC input on its lowest range, the dialog, release, redraw.
void RunPotentialCalibration(const TCalibrationContext& c);

}  // namespace galvo
