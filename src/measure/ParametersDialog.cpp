#include "measure/ParametersDialog.h"

#include "app/MainWindow.h"
#include "app/UserMessages.h"
#include "core/NumberText.h"
#include "core/Rounding.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/VornLibrary.h"
#include "measure/PeriodDialog.h"
#include "measure/QuickSettings.h"
#include "resources/Resources.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

constexpr std::size_t kFieldLength = 20;
constexpr int kFirstEdit = 101;
constexpr int kFirstHardwareText = 108;

std::string Cut(std::string text) {
  if (text.size() > kFieldLength) text.resize(kFieldLength);
  return text;
}

double Arg(Extended x) { return static_cast<double>(RoundToReal48Saturating(x)); }

// The ranges PrepareInstrument would select for the parameters as they are
// now, asked without claiming the instrument.
THardwareTexts HardwareTexts(TMainWindow& w) {
  Instrument& in = w.instrument();
  return {Cut(in.adc->AdcInputName(w.settings.adcInput)),
          Cut(in.adc->AdcRangeNameFor(w.settings.adcInput, Arg(2 * w.potentialScale.largestMagnitude.Value()))),
          Cut(in.dac->DacRangeNameFor(2.0)), Cut(in.vorn->VornRangeNameFor(Arg(w.currentValue.Value() / 2)))};
}

TParameterTexts RecordTexts(const TMainWindow& w) {
  return {w.record.timeMin.Get(),
          w.record.timeMax.Get(),
          w.record.potentialMin.Get(),
          w.record.potentialMax.Get(),
          w.record.current.Get(),
          FormatFixed(w.record.period.Value() * 1000, 1),
          std::to_string(w.settings.electrodes)};
}

std::array<std::string*, 7> Fields(TParameterTexts& t) {
  return {&t.timeMin, &t.timeMax, &t.potentialMin, &t.potentialMax, &t.current, &t.periodMs, &t.electrodes};
}

void ApplyElectrodes(TMainWindow& w, const std::string& text) {
  // Only 2, 3 and 4 are electrode configurations; anything else would not
  // even fit the driver's count byte.
  const std::optional<std::int32_t> n = ParseInteger(text);
  if (n && *n >= 2 && *n <= 4) {
    const auto count = static_cast<std::uint8_t>(*n);
    if (w.instrument().vorn->VornSupportsElectrodes(count)) {
      SetElectrodes(w, count);
      return;
    }
  }
  w.ShowUserMessage(msg::kInvalidElectrodes);
}

}  // namespace

void TParametersDialog::OnInit(DialogHost& host) {
  int id = kFirstEdit;
  for (const std::string* field : Fields(texts_)) host.SetText(id++, *field);
  id = kFirstHardwareText;
  for (const std::string& text : hardware_) host.SetText(id++, text);
}

void TParametersDialog::OnCommand(DialogHost& host, int id) {
  if (id == 1) {
    int edit = kFirstEdit;
    for (std::string* field : Fields(texts_)) *field = Cut(host.GetText(edit++));
  }
  DialogHandler::OnCommand(host, id);
}

void EditParameters(TMainWindow& w) {
  const TDialogTemplate* dialog = FindDialogTemplate("PARAMETERS");
  if (!dialog) return;
  TParametersDialog parameters(RecordTexts(w), HardwareTexts(w));
  if (w.host().RunModal(*dialog, parameters) != 1) return;
  const TParameterTexts& t = parameters.texts();

  if (const auto scale = ParseTimeRange(t.timeMin, t.timeMax)) {
    w.timeScale = *scale;
    w.record.timeMin.Set(t.timeMin);
    w.record.timeMax.Set(t.timeMax);
  } else {
    w.ShowUserMessage(msg::kTimeAxisError);
  }

  if (const auto scale = ParsePotentialRange(t.potentialMin, t.potentialMax)) {
    w.potentialScale = *scale;
    w.record.potentialMin.Set(t.potentialMin);
    w.record.potentialMax.Set(t.potentialMax);
  } else {
    w.ShowUserMessage(msg::kPotentialAxisError);
  }

  ApplyCurrentText(w, t.current);

  if (const auto period = PeriodFromMilliseconds(t.periodMs))
    w.record.period = *period;
  else
    w.ShowUserMessage(msg::kInvalidPeriod);

  CheckPointCount(w);
  ApplyElectrodes(w, t.electrodes);
  w.StoreRecordInMethod();
  w.RepaintNow();
}

}  // namespace galvo
