#include "measure/PotentialLimitsDialog.h"

#include <optional>
#include <string>

#include "conf/ProgramConf.h"
#include "core/NumberText.h"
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

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string LimitRefusal(std::string_view name, const std::string& typed) {
  const std::string points = CommasAsPoints(typed);
  if (points != typed && ParseLimitText(points))
    return std::string(name) + ": use a decimal point (" + Trimmed(points) + ", not " + Trimmed(typed) + ").";
  return std::string(name) + ": \"" + Trimmed(typed) +
         "\" is no potential. Type volts with uV, mV or V (200 mV), a bare number of volts, or nothing for no limit.";
}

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
    const auto above = ReadField(host, potential_limits_ids::kStopAbove, "Stop above");
    if (!above) return;
    const auto below = ReadField(host, potential_limits_ids::kStopBelow, "Stop below");
    if (!below) return;
    if (*above && *below && !((*above)->Value() > (*below)->Value())) {
      host.MessageBox("Stop above must lie above Stop below", mb::kOkExclamation);
      return;
    }
    limits_ = TPotentialLimits{*above, *below};
    host.End(dialog_ids::kOk);
  }

  std::string_view HelpTopic() const override { return kPotentialLimitsHelp; }
  const TPotentialLimits& limits() const { return limits_; }

 private:
  // The field's limit; a refusal naming the field (the box takes the
  // dialog's caption, the entry stays for correcting) and nothing when the
  // text is no potential.
  static std::optional<std::optional<Real48>> ReadField(DialogHost& host, int id, std::string_view name) {
    const std::string typed = host.GetText(id);
    const auto limit = ParseLimitText(typed);
    if (limit) return limit;
    host.MessageBox(LimitRefusal(name, typed), mb::kOkExclamation);
    host.SetFocus(id);
    return std::nullopt;
  }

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
