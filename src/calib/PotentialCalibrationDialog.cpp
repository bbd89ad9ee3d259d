#include "calib/PotentialCalibrationDialog.h"

#include <algorithm>

#include "calib/CalibrationContext.h"
#include "calib/CalibrationDialogSteps.h"
#include "calib/CalibrationEntries.h"
#include "calib/CalibrationReadings.h"
#include "core/Rounding.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"
#include "platform/MessageBox.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

constexpr int kZeroButton = 101;
constexpr int kRangeButton = 102;
constexpr int kPotentialField = 103;
constexpr int kRangeList = 104;
constexpr int kResistorText = 105;
constexpr int kTitleField = 106;
constexpr TEntryFields kEntryFields{107, 108};
constexpr int kExecuteButton = 110;
constexpr int kHelpButton = 111;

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


// The ranges the table has entries for; the list offers no other.
int LastListedRange(std::uint8_t first, std::uint8_t last) {
  return std::min<int>(last, std::max<int>(first - 1, TCalibrationTable::kRanges - 1));
}

}  // namespace

TPotentialCalibrationDialog::TPotentialCalibrationDialog(TCalibrationTable& target, Instrument& instrument,
                                                         WindowHost& window, std::filesystem::path directory)
    : table_(target), target_(target), instrument_(instrument), window_(window), directory_(std::move(directory)) {}

bool TPotentialCalibrationDialog::RangeInTable() const { return range_ < TCalibrationTable::kRanges; }
Real48& TPotentialCalibrationDialog::Offset() { return table_.PotentialOffset[range_]; }
Real48& TPotentialCalibrationDialog::Gain() { return table_.PotentialGain[range_]; }

void TPotentialCalibrationDialog::OnInit(DialogHost& host) {
  AdcLibrary& adc = *instrument_.adc;
  DacLibrary& dac = *instrument_.dac;
  VornLibrary& vorn = *instrument_.vorn;

  zeroMode_ = true;
  host.SetCheck(kZeroButton, true);
  host.SetCheck(kRangeButton, false);
  host.SetText(kPotentialField, "0");
  range_ = adc.AdcFirstRange();
  host.SetCaption("Galvanostat");
  host.SetText(kResistorText, "Reference resistor: 10k");

  const std::uint16_t input = adc.AdcGetInput();
  const std::uint8_t first = adc.AdcFirstRange();
  const int last = LastListedRange(first, adc.AdcLastRange());
  host.ListClear(kRangeList);
  for (int r = first; r <= last; ++r) host.ListAdd(kRangeList, adc.AdcRangeName(input, static_cast<std::uint8_t>(r)));
  host.ListSelect(kRangeList, 0);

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

  if (RangeInTable()) ShowEntries(host, kEntryFields, Offset(), Gain());
}

void TPotentialCalibrationDialog::OnCommand(DialogHost& host, int id) {
  switch (id) {
    case kExecuteButton: return Execute(host);
    case kHelpButton: return host.ShowHelp(kCalibrationHelpFile);
    case 1: return Confirm(host);
    case 2: return host.End(2);  // the copy goes with the dialog
    case kRangeList: return ChangeRange(host);
    case kZeroButton:
    case kRangeButton:
      zeroMode_ = id == kZeroButton;
      host.SetCheck(kZeroButton, zeroMode_);
      host.SetCheck(kRangeButton, !zeroMode_);
      return SetTestOutput(host);
    default: return;
  }
}

// The entries typed belong to the range that was shown while they were
// typed. One that is no number keeps the list on that range.
void TPotentialCalibrationDialog::ChangeRange(DialogHost& host) {
  const std::uint8_t first = instrument_.adc->AdcFirstRange();
  if (RangeInTable() && !ReadTypedEntries(host, kEntryFields, kTitle, Offset(), Gain())) {
    host.ListSelect(kRangeList, range_ - first);
    return;
  }
  const int selected = host.ListSelection(kRangeList);
  if (selected >= 0) range_ = static_cast<std::uint8_t>(first + selected);
  if (RangeInTable()) ShowEntries(host, kEntryFields, Offset(), Gain());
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
void TPotentialCalibrationDialog::Execute(DialogHost& host) {
  if (!RangeInTable()) return;
  TProcessingTitle processing(host, window_, kTitleField, kTitle);
  if (!ReadTypedEntries(host, kEntryFields, kTitle, Offset(), Gain())) return processing.Idle();

  const std::optional<Extended> typed = ReadFieldNumber(host.GetText(kPotentialField), kPotentialFieldChars);
  const std::optional<Real48> potential = typed ? Real48::FromValue(*typed / 1000.0L) : std::nullopt;
  const auto refuse = [&](std::string_view message) {
    processing.Idle();
    host.MessageBox(message, mb::kOkExclamation, kTitle);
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
  ShowEntries(host, kEntryFields, Offset(), Gain());
}

void TPotentialCalibrationDialog::Confirm(DialogHost& host) {
  if (RangeInTable() && !ReadTypedEntries(host, kEntryFields, kTitle, Offset(), Gain())) return;
  FinishCalibration(host, kTitle, table_, target_, directory_);
}

void RunPotentialCalibration(const TCalibrationContext& c) {
  TPotentialCalibrationDialog dialog(c.calibration, c.instrument, c.shell.Host(), c.startDirectory);
  RunClaimedCalibration(c, "CALIBR_POTENTIAL", dialog, [](Instrument& in, std::uint8_t adcInput) {
    in.adc->AdcSelectRange(adcInput, in.adc->AdcFirstRange());
  });
}

}  // namespace galvo
