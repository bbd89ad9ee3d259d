/*
 * Edits the axes, current, period and electrode count in one modal box. EditParameters turns the
 * record and settings into texts, the dialog exchanges these with its fields, and after OK each
 * value is parsed and applied separately. A refused axis pair or period keeps its old value while
 * the others still take effect.
 */
#include "measure/ParametersDialog.h"

#include "config/SettingsRecord.h"
#include "core/NumberText.h"
#include "data/RecordState.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/VornLibrary.h"
#include "measure/MeasureContext.h"
#include "measure/PeriodDialog.h"
#include "measure/QuickSettings.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/ParametersIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

constexpr std::size_t kFieldLength = 20;
using parameters_ids::kFirstEdit;
using parameters_ids::kFirstHardwareText;

std::string Cut(std::string text) {
  if (text.size() > kFieldLength) text.resize(kFieldLength);
  return text;
}

// The same rounding as in InstrumentControl.cpp, so the range queries below get the very values
// PrepareInstrument passes.
double Arg(Extended x) { return static_cast<double>(RoundToReal48Saturating(x)); }

// The ranges PrepareInstrument would select for the parameters as they are
// now, asked without claiming the instrument.
THardwareTexts HardwareTexts(const TParameterContext& c) {
  Instrument& in = c.instrument;
  return {Cut(in.adc->AdcInputName(c.settings.adcInput)),
          Cut(in.adc->AdcRangeNameFor(c.settings.adcInput, Arg(2 * c.current.potentialScale.largestMagnitude.Value()))),
          Cut(in.dac->DacRangeNameFor(2.0)), Cut(in.vorn->VornRangeNameFor(Arg(c.current.currentValue.Value() / 2)))};
}

TParameterTexts RecordTexts(const TParameterContext& c) {
  return {c.current.record.timeMin.Get(),       c.current.record.timeMax.Get(), c.current.record.potentialMin.Get(),
          c.current.record.potentialMax.Get(),  c.current.record.current.Get(), PeriodText(c.current.record.period, 1),
          std::to_string(c.settings.electrodes)};
}

// The order here must follow the edit ids counted up from kFirstEdit: OnInit and OnCommand pair
// texts and fields by position alone.
std::array<std::string*, parameters_ids::kEdits> Fields(TParameterTexts& t) {
  return {&t.timeMin, &t.timeMax, &t.potentialMin, &t.potentialMax, &t.current, &t.periodMs, &t.electrodes};
}
static_assert(std::tuple_size_v<THardwareTexts> == parameters_ids::kHardwareTexts);

void ApplyElectrodes(const TParameterContext& c, const std::string& text) {
  // Only 2, 3 and 4 are electrode configurations; anything else would not
  // even fit the driver's count byte.
  const std::optional<std::int32_t> n = ParseInteger(text);
  if (n && *n >= 2 && *n <= 4) {
    // The range check has to precede this cast: 258 would wrap to 2 and look like a valid count.
    const auto count = static_cast<std::uint8_t>(*n);
    if (c.instrument.vorn->VornSupportsElectrodes(count)) {
      SetElectrodes(c.shell.Host(), c.settings, count);
      return;
    }
  }
  // Reached alike for a text that is no integer, a count outside 2 to 4 and one the module does
  // not support; the setting stays as it was.
  c.shell.ShowUserMessage(msg::kInvalidElectrodes);
}

}  // namespace

void TParametersDialog::OnInit(DialogHost& host) {
  int id = kFirstEdit;
  for (const std::string* field : Fields(texts_)) host.SetText(id++, *field);
  id = kFirstHardwareText;
  for (const std::string& text : hardware_) host.SetText(id++, text);
}

void TParametersDialog::OnCommand(DialogHost& host, int id) {
  // The fields are read before the base class handles the command. With another id, texts_ keeps
  // what it held.
  if (id == dialog_ids::kOk) {
    int edit = kFirstEdit;
    for (std::string* field : Fields(texts_)) *field = Cut(host.GetText(edit++));
  }
  DialogHandler::OnCommand(host, id);
}

void EditParameters(const TParameterContext& c) {
  const TDialogTemplate* dialog = FindDialogTemplate("PARAMETERS");
  if (!dialog) return;
  TParametersDialog parameters(RecordTexts(c), HardwareTexts(c));
  // Nothing has been written to the record or settings yet, so leaving here discards the edit.
  if (c.shell.Host().RunModal(*dialog, parameters) != dialog_ids::kOk) return;
  const TParameterTexts& t = parameters.texts();

  // Both ends are parsed as a pair, and the scale is stored together with its texts, so the
  // derived scale and the record cannot disagree after a refusal.
  if (const auto scale = ParseTimeRange(t.timeMin, t.timeMax)) {
    c.current.timeScale = *scale;
    c.current.record.timeMin.Set(t.timeMin);
    c.current.record.timeMax.Set(t.timeMax);
  } else {
    c.shell.ShowUserMessage(msg::kTimeAxisError);
  }

  if (const auto scale = ParsePotentialRange(t.potentialMin, t.potentialMax)) {
    c.current.potentialScale = *scale;
    c.current.record.potentialMin.Set(t.potentialMin);
    c.current.record.potentialMax.Set(t.potentialMax);
  } else {
    c.shell.ShowUserMessage(msg::kPotentialAxisError);
  }

  ApplyCurrentText(c.shell, c.current, t.current);

  // The text is in milliseconds, the record in seconds: "250" is stored as 0.25.
  if (const auto period = PeriodFromMilliseconds(t.periodMs))
    c.current.record.period = *period;
  else
    c.shell.ShowUserMessage(msg::kInvalidPeriod);

  // Needs the final time axis and period, since the point count depends on both: 100 s at 1 ms
  // would be 100000 periods.
  CheckPointCount(c.shell, c.current);
  ApplyElectrodes(c, t.electrodes);
  // Comes after all the record's fields are settled, so that the method gets the accepted values.
  c.shell.StoreRecordInMethod();
  c.shell.RepaintNow();
}

}  // namespace galvo
