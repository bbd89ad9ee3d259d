#pragma once
// The current calibration ("CALIBR_CURRENT", command 602): for each current
// range of the galvanostat the offset of the current output, measured at
// zero command ("Only zeroing"), and with "Full calibration" also its gain,
// measured at full-scale command; the current follows from the potential
// across a reference resistor of known value (read through the potential
// calibration, which therefore comes first).

#include <cstdint>
#include <filesystem>
#include <string>

#include "calib/CalibrationTable.h"
#include "platform/Dialog.h"

namespace galvo {

class WindowHost;
struct Instrument;
struct TCalibrationContext;

// The resistor that carries 1 V at the range's full-scale current, as the
// dialog suggests it: "10.0 k" for 100 uA, "1.00 k" for 1 mA, "100 ohm" for
// 10 mA, "1.00 M" for 1 uA. Empty for a range without a full scale.
std::string SuggestedResistorText(double fullScaleAmperes);

class TCurrentCalibrationDialog final : public DialogHandler {
 public:
  // Works on a copy of `target`, which OK overwrites.
  TCurrentCalibrationDialog(TCalibrationTable& target, Instrument& instrument, WindowHost& window,
                            std::filesystem::path directory);

  void OnInit(DialogHost& host) override;
  void OnCommand(DialogHost& host, int id) override;

  const TCalibrationTable& table() const { return table_; }

 private:
  void Notify(DialogHost& host, int id);
  void ShowRange(DialogHost& host);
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
  bool fullCalibration_ = false;
  std::uint8_t range_ = 0;
  Real48 referenceResistance_;
};

// Claim, the DAC span for runs, the dialog, release, redraw.
void RunCurrentCalibration(const TCalibrationContext& c);

}  // namespace galvo
