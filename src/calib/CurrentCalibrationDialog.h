#pragma once
// The current calibration ("CALIBR_CURRENT", command 602): for each current
// range of the galvanostat the offset of the current output, measured at
// zero command ("Only zeroing"), and with "Full calibration" also its gain,
// measured at full-scale command; the current follows from the potential
// across a reference resistor of known value (read through the potential
// calibration, which therefore comes first).

#include <string>

#include "calib/CalibrationDialog.h"

namespace galvo {

struct TCalibrationContext;

// The resistor that carries 1 V at the range's full-scale current, as the
// dialog suggests it: "10.0 k" for 100 uA, "1.00 k" for 1 mA, "100 ohm" for
// 10 mA, "1.00 M" for 1 uA. Empty for a range without a full scale.
std::string SuggestedResistorText(double fullScaleAmperes);

class TCurrentCalibrationDialog final : public TCalibrationDialog {
 public:
  // Works on a copy of `target`, which OK overwrites.
  TCurrentCalibrationDialog(TCalibrationTable& target, Instrument& instrument, WindowHost& window,
                            std::filesystem::path directory);

  void OnInit(DialogHost& host) override;

 private:
  void OnControl(DialogHost& host, int id) override;
  bool ReadyToMeasure(DialogHost& host) override;
  void Measure(DialogHost& host, TProcessingTitle& processing) override;
  void Notify(DialogHost& host, int id);
  void ShowRange(DialogHost& host);

  bool fullCalibration_ = false;
  Real48 referenceResistance_;
};

// Claim, the DAC span for runs, the dialog, release, redraw.
void RunCurrentCalibration(const TCalibrationContext& c);

}  // namespace galvo
