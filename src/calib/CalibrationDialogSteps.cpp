#include "calib/CalibrationDialogSteps.h"

#include "calib/CalibrationContext.h"
#include "calib/CalibrationEntries.h"
#include "calib/CalibrationTable.h"
#include "core/Cp1252.h"
#include "drivers/InstrumentClaim.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "shell/ClaimMessages.h"
#include "shell/Shell.h"

namespace galvo {

bool ReadTypedEntries(DialogHost& host, TEntryFields fields, std::string_view caption, Real48& offset, Real48& gain) {
  const std::optional<Real48> typedOffset = ReadEntry(host.GetText(fields.offset));
  const std::optional<Real48> typedGain = ReadEntry(host.GetText(fields.gain));
  if (!typedOffset || !typedGain) {
    host.MessageBox(kInvalidEntryMessage, mb::kOkExclamation, caption);
    host.SetFocus(typedOffset ? fields.gain : fields.offset);
    return false;
  }
  offset = *typedOffset;
  gain = *typedGain;
  return true;
}

void ShowEntries(DialogHost& host, TEntryFields fields, const Real48& offset, const Real48& gain) {
  host.SetText(fields.offset, EntryText(offset));
  host.SetText(fields.gain, EntryText(gain));
}

void FinishCalibration(DialogHost& host, std::string_view caption, const TCalibrationTable& table,
                       TCalibrationTable& target, const std::filesystem::path& directory) {
  if (host.MessageBox(kSaveQuestion, mb::kYesNoQuestion, caption) == mb::kIdYes) {
    const TIoStatus status = SaveCalibrationTable(directory, table);
    if (!status.ok())
      host.MessageBox(Utf8ToCp1252("The calibration file could not be written (" + status.text +
                                   "). The file is left as it was; the new calibration is used until the "
                                   "program ends."),
                      mb::kOkExclamation, caption);
  }
  target = table;
  host.End(dialog_ids::kOk);
}

TProcessingTitle::TProcessingTitle(DialogHost& host, WindowHost& window, int titleField, std::string_view title)
    : host_(host), window_(window), titleField_(titleField), title_(title) {
  host_.SetText(titleField_, kProcessingTitle);
  window_.SetCursor(Cursor::Busy);
}

TProcessingTitle::~TProcessingTitle() {
  Idle();
  host_.SetText(titleField_, title_);
}

void TProcessingTitle::Idle() {
  if (!busy_) return;
  busy_ = false;
  window_.SetCursor(Cursor::Arrow);
}

void RunClaimedCalibration(const TCalibrationContext& c, std::string_view templateName, DialogHandler& dialog,
                           void (*prepare)(Instrument& instrument, std::uint8_t adcInput)) {
  const TClaimResult claim = ClaimInstrument(c.instrument);
  if (!claim.claimed()) return TellUnclaimed(c.shell, claim);
  prepare(c.instrument, c.adcInput);
  // "vorn.cal" is read and written in the start directory, whatever
  // directory the file dialogs moved to: the path is given, not the
  // process's current directory changed.
  if (const TDialogTemplate* t = FindDialogTemplate(templateName)) c.shell.Host().RunModal(*t, dialog);
  ReleaseInstrument(c.instrument, claim.timer);
  c.shell.RepaintNow();
}

}  // namespace galvo
