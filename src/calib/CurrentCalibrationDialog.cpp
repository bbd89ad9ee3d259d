#include "calib/CurrentCalibrationDialog.h"

#include <array>
#include <optional>

#include "calib/CalibrationContext.h"
#include "calib/CalibrationEntries.h"
#include "calib/CalibrationReadings.h"
#include "core/Rounding.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/VornLibrary.h"
#include "resources/ids/CurrentCalibrationIds.h"
#include "shell/Shell.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

using namespace current_calibration_ids;
constexpr TEntryFields kEntryFields{kOffsetField, kGainField};

constexpr std::string_view kTitle = "Current calibration";
constexpr std::string_view kResistanceError = "Resistance text error";
constexpr std::string_view kZeroResistor = "The reference resistor must not be 0 ohm.";
constexpr std::string_view kNoFullScale = "This current range reports no full-scale current; it cannot be calibrated.";
constexpr std::string_view kZeroReading =
    "The potential measured at full-scale current is 0 V, so no gain can be derived. Check that the "
    "reference resistor is connected.";
constexpr std::string_view kOutOfRange =
    "The result is too large for a calibration value; the entries are left as they were. Check the "
    "reference resistor.";

// The potential input takes up to 2 V; the output span covers the full-scale
// command with room for the correction.
constexpr double kInputSpan = 2.0;
constexpr double kOutputSpan = 1.1;
constexpr double kRunOutputSpan = 2.0;

struct TResistorUnit {
  Extended multiplier;
  std::string_view suffix;
};
constexpr std::array<TResistorUnit, 4> kResistorUnits{
    {{1.0L, " ohm"}, {1000.0L, " k"}, {1.0E6L, " M"}, {1.0E9L, " G"}}};

}  // namespace

std::string SuggestedResistorText(double fullScaleAmperes) {
  if (!(fullScaleAmperes > 0)) return {};
  // Held as a 6-byte real, as the value the dialog reads back is.
  const Extended r0 = RoundToReal48Saturating(1.0L / static_cast<Extended>(fullScaleAmperes));
  std::size_t k = kResistorUnits.size() - 1;
  while (k > 0 && kResistorUnits[k].multiplier > r0) --k;
  const Extended rs = RoundToReal48Saturating(r0 / kResistorUnits[k].multiplier);
  const int decimals = rs >= 100.0L ? 0 : (rs >= 10.0L ? 1 : 2);
  return FormatFixed(rs, decimals) + std::string(kResistorUnits[k].suffix);
}

TCurrentCalibrationDialog::TCurrentCalibrationDialog(TCalibrationTable& target, Instrument& instrument,
                                                     WindowHost& window, std::filesystem::path directory)
    : TCalibrationDialog({kTitle, kTitleField, kEntryFields, &TCalibrationTable::CurrentOffset,
                          &TCalibrationTable::CurrentGain},
                         target, instrument, window, std::move(directory)) {}

void TCurrentCalibrationDialog::OnInit(DialogHost& host) {
  VornLibrary& vorn = *instrument_.vorn;
  host.SetCaption("Galvanostat");
  host.SetCheck(kZeroingButton, true);
  host.SetCheck(kFullButton, false);
  host.SetText(kResistorField, "");

  ListRanges(host, vorn.VornFirstRange(), vorn.VornLastRange(), [&](std::uint8_t r) { return vorn.VornRangeName(r); });

  fullCalibration_ = false;
  vorn.VornSetRange(range_);
  ShowRange(host);
}

void TCurrentCalibrationDialog::OnControl(DialogHost& host, int id) {
  switch (id) {
    case kZeroingButton:
    case kFullButton:
    case kCalibrationRangeList: return Notify(host, id);
    default: return;
  }
}

// The suggested resistor replaces one the user typed. An entry that is no
// number refuses the whole click: mode and range stay as they were.
void TCurrentCalibrationDialog::Notify(DialogHost& host, int id) {
  const bool wasFull = fullCalibration_;
  if (id == kZeroingButton || id == kFullButton) {
    fullCalibration_ = id == kFullButton;
    host.SetCheck(kZeroingButton, !fullCalibration_);
    host.SetCheck(kFullButton, fullCalibration_);
  }
  if (!FollowRangeList(host, instrument_.vorn->VornFirstRange())) {
    fullCalibration_ = wasFull;
    host.SetCheck(kZeroingButton, !wasFull);
    host.SetCheck(kFullButton, wasFull);
    return;
  }
  instrument_.vorn->VornSetRange(range_);
  ShowRange(host);
}

void TCurrentCalibrationDialog::ShowRange(DialogHost& host) {
  host.SetText(kResistorField, SuggestedResistorText(instrument_.vorn->VornRangeFullScale(range_)));
  ShowRangeEntries(host);
}

bool TCurrentCalibrationDialog::ReadyToMeasure(DialogHost& host) {
  const auto refuse = [&](std::string_view message) { return Tell(host, message), false; };
  const std::string resistorText = host.GetText(kResistorField);
  const std::optional<Real48> resistance = ParseResistance(std::string_view(resistorText).substr(0, kEntryFieldChars));
  if (!resistance) return refuse(kResistanceError);
  // Ohm's law divides by the resistor and by the range's full scale.
  if (resistance->Value() == 0) return refuse(kZeroResistor);
  if (!(instrument_.vorn->VornRangeFullScale(range_) > 0)) return refuse(kNoFullScale);
  referenceResistance_ = *resistance;
  return true;
}

void TCurrentCalibrationDialog::Measure(DialogHost& host, TProcessingTitle& processing) {
  AdcLibrary& adc = *instrument_.adc;
  DacLibrary& dac = *instrument_.dac;
  VornLibrary& vorn = *instrument_.vorn;
  const Extended fullScale = vorn.VornRangeFullScale(range_);
  const Extended ohmsTimesFullScale = referenceResistance_.Value() * fullScale;

  adc.AdcSelectRangeFor(static_cast<std::uint8_t>(adc.AdcGetInput()), kInputSpan);
  adc.AdcPrepare();
  dac.DacSelectRangeFor(kOutputSpan);
  dac.DacSetOutput(static_cast<double>(CurrentSetpoint(table_, 0, range_).Value()));
  vorn.VornReset();
  vorn.VornSetRange(range_);
  vorn.VornMeasureMode();
  vorn.VornSetElectrodes(2);
  vorn.VornEnable();

  // Both entries are worked out on a copy and stored together, so a refused
  // step leaves them as they were.
  TCalibrationTable next = table_;
  const Extended mean0 = MeanCalibrationReading(adc, *instrument_.timers, kCurrentSettlingMs);
  const Extended m0 = CalibratedPotential(table_, mean0, adc.AdcGetRange()).Value();
  const std::optional<Real48> offset = Real48::FromValue(Offset().Value() + m0 / ohmsTimesFullScale);
  std::string_view refused;
  if (!offset) {
    refused = kOutOfRange;
  } else {
    next.CurrentOffset[range_] = *offset;
    if (fullCalibration_) {
      dac.DacSetOutput(static_cast<double>(CurrentSetpoint(next, 1, range_).Value()));
      const Extended mean1 = MeanCalibrationReading(adc, *instrument_.timers, kCurrentSettlingMs);
      const Extended m1 = CalibratedPotential(table_, mean1, adc.AdcGetRange()).Value();
      const std::optional<Real48> gain =
          m1 == 0 ? std::nullopt : Real48::FromValue(Gain().Value() * ohmsTimesFullScale / m1);
      if (m1 == 0)
        refused = kZeroReading;
      else if (!gain)
        refused = kOutOfRange;
      else
        next.CurrentGain[range_] = *gain;
    }
  }
  vorn.VornDisable();
  if (!refused.empty()) {
    processing.Idle();
    return Tell(host, refused);
  }
  table_ = next;
  ShowRangeEntries(host);
}

void RunCurrentCalibration(const TCalibrationContext& c) {
  TCurrentCalibrationDialog dialog(c.calibration, c.instrument, c.shell.Host(), c.startDirectory);
  RunClaimedCalibration(c, "CALIBR_CURRENT", dialog,
                        [](Instrument& in, std::uint8_t) { in.dac->DacSelectRangeFor(kRunOutputSpan); });
}

}  // namespace galvo
