#include "measure/PotentialLimitsDialog.h"

#include <optional>
#include <string>

#include "conf/ProgramConf.h"
#include "measure/PotentialLimits.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/DialogButtons.h"
#include "resources/ids/PotentialLimitsIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

class TPotentialLimitsDialog final : public DialogHandler {
 public:
  explicit TPotentialLimitsDialog(const TPotentialLimits& limits) : limits_(limits) {}

  void OnInit(DialogHost& host) override {
    host.SetText(potential_limits_ids::kStopAbove, LimitText(limits_.above));
    host.SetText(potential_limits_ids::kStopBelow, LimitText(limits_.below));
  }

  void OnCommand(DialogHost& host, int id) override {
    if (id != dialog_ids::kOk) {
      DialogHandler::OnCommand(host, id);
      return;
    }
    const auto above = ParseLimitText(host.GetText(potential_limits_ids::kStopAbove));
    const auto below = ParseLimitText(host.GetText(potential_limits_ids::kStopBelow));
    // The box takes the dialog's caption; the entries stay for correcting.
    if (!above || !below) {
      host.MessageBox("Invalid value of potential", mb::kOkExclamation);
      return;
    }
    if (*above && *below && !((*above)->Value() > (*below)->Value())) {
      host.MessageBox("Stop above must lie above Stop below", mb::kOkExclamation);
      return;
    }
    limits_ = TPotentialLimits{*above, *below};
    host.End(dialog_ids::kOk);
  }

  const TPotentialLimits& limits() const { return limits_; }

 private:
  TPotentialLimits limits_;
};

}  // namespace

void EditPotentialLimits(TShell& shell, TPotentialLimits& limits, const std::filesystem::path& confFile) {
  const TDialogTemplate* t = FindDialogTemplate("POTENTIAL_LIMITS");
  if (!t) return;
  TPotentialLimitsDialog dialog(limits);
  if (shell.Host().RunModal(*t, dialog) != dialog_ids::kOk || dialog.limits() == limits) return;
  limits = dialog.limits();
  if (confFile.empty()) return;
  // Read afresh: the file may hold what other features or the user wrote
  // since start-up. One that is there but cannot be read is not written
  // over with these two keys alone.
  TProgramConfLoad load = ReadProgramConf(confFile);
  if (!load.found && !load.messages.empty()) {
    ShowProblem(shell.Host(), "Cannot keep the potential limits\n" + load.messages.front());
    return;
  }
  StorePotentialLimits(load.conf, limits);
  const TIoStatus written = WriteProgramConf(confFile, load.conf);
  if (!written.ok()) ShowProblem(shell.Host(), "Cannot keep the potential limits\n" + written.text);
}

}  // namespace galvo
