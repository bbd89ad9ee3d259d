#include "calib/PotentialCalibrationDialog.h"

#include <algorithm>

#include "calib/CalibrationContext.h"
#include "calib/CalibrationEntries.h"
#include "calib/CalibrationReadings.h"
#include "core/Rounding.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"
#include "resources/ids/PotentialCalibrationIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

using namespace potential_calibration_ids;
constexpr TEntryFields kEntryFields{kOffsetField, kGainField};

constexpr std::string_view kTitle = "Potential calibration";
constexpr std::string_view kInvalidPotential = "Invalid value of potential";
constexpr std::string_view kZeroGain =
    "The gain of this range is 0, so the calibration cannot use it. Enter the gain first (1.000000 when it is "
    "not known).";
constexpr std::string_view kZeroReading =
    "The potential measured is 0 V, so no gain can be derived. Check that the reference resistor is "
    "connected.";
constexpr std::string_view kOutOfRange =
    "The result is too large for a calibration value; the entries are left as they were. Check the real "
    "potential.";

// The test potential of the Range step is 80 % of the full scale, and the
// resistor carries at most 1.6 V.
constexpr double kLargestTestVolts = 2.0;
constexpr double kTestCurrent = 1.0E-4;  // amperes: 1 V across 10 kOhm at full scale
constexpr double kTestOutputSpan = 2.0;

}  // namespace

TPotentialCalibrationDialog::TPotentialCalibrationDialog(TCalibrationTable& target, Instrument& instrument,
                                                         WindowHost& window, std::filesystem::path directory)
    : TCalibrationDialog({kTitle, kTitleField, kEntryFields, &TCalibrationTable::PotentialOffset,
                          &TCalibrationTable::PotentialGain},
                         target, instrument, window, std::move(directory)) {}

void TPotentialCalibrationDialog::OnInit(DialogHost& host) {
  AdcLibrary& adc = *instrument_.adc;
  DacLibrary& dac = *instrument_.dac;
  VornLibrary& vorn = *instrument_.vorn;

  zeroMode_ = true;
  host.SetCheck(kZeroButton, true);
  host.SetCheck(kRangeButton, false);
  host.SetText(kPotentialField, "0");
  host.SetCaption("Galvanostat");
  host.SetText(kResistorText, "Reference resistor: 10k");

  const std::uint16_t input = adc.AdcGetInput();
  ListRanges(host, adc.AdcFirstRange(), adc.AdcLastRange(), [&](std::uint8_t r) { return adc.AdcRangeName(input, r); });

  // No current yet: the DAC at 0 V uncorrected, the input grounded.
  dac.DacSelectRangeFor(kTestOutputSpan);
  dac.DacSetOutput(0.0);
  vorn.VornSelectRangeFor(kTestCurrent);
  vorn.VornReset();
  vorn.VornSetElectrodes(2);
  vorn.VornMeasureMode();
  vorn.VornZeroMode();
  vorn.VornEnable();
  adc.AdcPrepare();

  ShowRangeEntries(host);
}

void TPotentialCalibrationDialog::OnControl(DialogHost& host, int id) {
  switch (id) {
    case kCalibrationRangeList: return ChangeRange(host);
    case kZeroButton:
    case kRangeButton:
      zeroMode_ = id == kZeroButton;
      host.SetCheck(kZeroButton, zeroMode_);
      host.SetCheck(kRangeButton, !zeroMode_);
      return SetTestOutput(host);
    default: return;
  }
}

void TPotentialCalibrationDialog::ChangeRange(DialogHost& host) {
  if (!FollowRangeList(host, instrument_.adc->AdcFirstRange())) return;
  ShowRangeEntries(host);
  SetTestOutput(host);
}

void TPotentialCalibrationDialog::SetTestOutput(DialogHost& host) {
  AdcLibrary& adc = *instrument_.adc;
  DacLibrary& dac = *instrument_.dac;
  VornLibrary& vorn = *instrument_.vorn;
  const std::uint16_t input = adc.AdcGetInput();

  Extended volts = 0;
  if (zeroMode_) {
    host.SetText(kPotentialField, "0");
    vorn.VornZeroMode();
    vorn.VornEnable();
  } else {
    volts = std::min<Extended>(adc.AdcRangeFullScale(input, range_), kLargestTestVolts);
    host.SetText(kPotentialField, FormatFixed(volts * 800.0L, 0));
    vorn.VornMeasureMode();
    vorn.VornEnable();
  }
  dac.DacSelectRangeFor(kTestOutputSpan);
  dac.DacSetOutput(static_cast<double>(CurrentSetpoint(table_, 0.8L * volts, dac.DacGetRange()).Value()));
  adc.AdcSelectRange(static_cast<std::uint8_t>(input), range_);
}

// Measures the output the last range or radio change set up; it changes
// neither the output nor the switching.
void TPotentialCalibrationDialog::Measure(DialogHost& host, TProcessingTitle& processing) {
  const std::optional<Extended> typed = ReadFieldNumber(host.GetText(kPotentialField), kPotentialFieldChars);
  const std::optional<Real48> potential = typed ? Real48::FromValue(*typed / 1000.0L) : std::nullopt;
  const auto refuse = [&](std::string_view message) {
    processing.Idle();
    Tell(host, message);
  };
  if (!potential || (!zeroMode_ && potential->Value() == 0)) return refuse(kInvalidPotential);
  // Both steps divide by the gain (the Range step through the corrected
  // mean, which a gain of 0 makes 0).
  if (Gain().Value() == 0) return refuse(kZeroGain);

  const Extended p = potential->Value();
  const Extended offset = Offset().Value();
  const Extended gain = Gain().Value();
  const Extended mean = MeanCalibrationReading(*instrument_.adc, *instrument_.timers, kPotentialSettlingMs);
  const Real48 corrected = Real48::FromValueSaturating((mean - offset) * gain);
  const Extended m = corrected.Value();

  if (zeroMode_) {
    // P = 0: the offset becomes the raw mean; a typed P shifts it instead.
    const std::optional<Real48> newOffset = Real48::FromValue(offset + (p == 0 ? m : p) / gain);
    if (!newOffset) return refuse(kOutOfRange);
    Offset() = *newOffset;
    host.SetText(kPotentialField, "0");
  } else {
    if (m == 0) return refuse(kZeroReading);
    const std::optional<Real48> newGain = Real48::FromValue(gain * p / m);
    if (!newGain || newGain->Value() == 0) return refuse(kOutOfRange);
    Gain() = *newGain;
  }
  ShowRangeEntries(host);
}

void RunPotentialCalibration(const TCalibrationContext& c) {
  TPotentialCalibrationDialog dialog(c.calibration, c.instrument, c.shell.Host(), c.startDirectory);
  RunClaimedCalibration(c, "CALIBR_POTENTIAL", dialog, [](Instrument& in, std::uint8_t adcInput) {
    in.adc->AdcSelectRange(adcInput, in.adc->AdcFirstRange());
  });
}

}  // namespace galvo
