#include "measure/CurrentProgrammeDialog.h"

#include <string>

#include "conf/ProgramConf.h"
#include "data/CurrentProgramme.h"
#include "measure/CurrentProgrammeSetting.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/CurrentProgrammeIds.h"
#include "resources/ids/DialogButtons.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

static_assert(current_programme_ids::kProgrammeLength == kProgrammeTextMax);

class TCurrentProgrammeDialog final : public DialogHandler {
 public:
  explicit TCurrentProgrammeDialog(const TCurrentProgramme& programme) : programme_(programme) {}

  void OnInit(DialogHost& host) override { host.SetText(current_programme_ids::kProgramme, programme_.text); }

  void OnCommand(DialogHost& host, int id) override {
    if (id != dialog_ids::kOk) {
      DialogHandler::OnCommand(host, id);
      return;
    }
    TProgrammeParse parse = ParseProgramme(host.GetText(current_programme_ids::kProgramme));
    if (!parse.programme) {
      // The line stays for correcting.
      host.MessageBox(parse.problem, mb::kOkExclamation);
      return;
    }
    programme_ = std::move(*parse.programme);
    host.End(dialog_ids::kOk);
  }

  const TCurrentProgramme& programme() const { return programme_; }

 private:
  TCurrentProgramme programme_;
};

}  // namespace

void EditCurrentProgramme(TShell& shell, TCurrentProgramme& programme, const std::filesystem::path& confFile) {
  const TDialogTemplate* t = FindDialogTemplate("CURRENT_PROGRAMME");
  if (!t) return;
  TCurrentProgrammeDialog dialog(programme);
  if (shell.Host().RunModal(*t, dialog) != dialog_ids::kOk || dialog.programme().text == programme.text) return;
  programme = dialog.programme();
  if (confFile.empty()) return;
  // Read afresh: other features or the user may have written to it since.
  TProgramConfLoad load = ReadProgramConf(confFile);
  if (!load.found && !load.messages.empty()) {
    ShowProblem(shell.Host(), "Cannot keep the current programme\n" + load.messages.front());
    return;
  }
  StoreCurrentProgramme(load.conf, programme);
  const TIoStatus written = WriteProgramConf(confFile, load.conf);
  if (!written.ok()) ShowProblem(shell.Host(), "Cannot keep the current programme\n" + written.text);
}

}  // namespace galvo
