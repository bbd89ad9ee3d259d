#include "shell/UserMessages.h"

#include <array>

#include "core/Cp1252.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace galvo {
namespace {

// Message 7 names what was refused, the current. The other texts keep their
// long-standing wording, spelling included.
constexpr std::array<TUserMessage, 12> kMessages{{
    {msg::kSystemNotReady, "System not ready", mb::kOkExclamation},
    {msg::kSystemInUse, "System is used by other program", mb::kOkStop},
    {msg::kDataNotSaved, "Data not saved. Save the file?", mb::kYesNoCancelExclamation},
    {msg::kDiskFull, "Cannot write. Full disk.", mb::kOkExclamation},
    {msg::kTimeAxisError, "Time axis error", mb::kOkExclamation},
    {msg::kInvalidCurrent, "Invalid value of current", mb::kOkExclamation},
    {msg::kPeriodTooShort, "Measurement period to short", mb::kOkExclamation},
    {msg::kTooManyPoints, "To many points (max 16000)", mb::kOkExclamation},
    {msg::kPotentialAxisError, "Potential axis error", mb::kOkExclamation},
    {msg::kInvalidPeriod, "Invalid value of period", mb::kOkExclamation},
    {msg::kInvalidElectrodes, "Invalid number of electrodes", mb::kOkExclamation},
    {msg::kTooManyMethods, "Cannot insert the method (max 10)", mb::kOkExclamation},
}};

}  // namespace

const TUserMessage* FindUserMessage(int code) {
  for (const auto& m : kMessages)
    if (m.code == code) return &m;
  return nullptr;
}

int ShowUserMessage(WindowHost& window, int code) {
  const TUserMessage* m = FindUserMessage(code);
  if (!m) return mb::kIdCancel;
  return window.MessageBox(m->text, kProgramName, m->style);
}

void ShowProblem(WindowHost& window, std::string_view text) {
  window.MessageBox(Utf8ToCp1252(text), kProgramName, mb::kOkExclamation);
}

}  // namespace galvo
