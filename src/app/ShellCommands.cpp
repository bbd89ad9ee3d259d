#include "app/ShellCommands.h"

#include <string>

#include "app/MainWindow.h"
#include "config/ConfigFile.h"
#include "platform/Dialog.h"
#include "resources/Resources.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

// The about box has nothing to fill; its one button ends it.
class TAboutDialog final : public DialogHandler {
 public:
  void OnInit(DialogHost&) override {}
};

}  // namespace

void NewCommand(TMainWindow& w) { w.New(); }

void ExitCommand(TMainWindow& w) { w.Exit(); }

void ConfigWriteCommand(TMainWindow& w) {
  TWindowState& state = TStateAccess::Of(w);
  const TIoStatus status =
      WriteConfig(state.startDirectory, state.config, state.experiment.current().record, state.settings);
  if (!status.ok())
    ShowProblem(w.Host(), "The configuration could not be written (I/O error " + std::to_string(status.code) + ").\n" +
                              status.text);
  w.RepaintNow();
}

void HelpIndexCommand(TMainWindow& w) {
  // The viewer opens beside the main window and does not block it.
  w.Host().ShowHelp(kHelpFile);
  w.RepaintNow();
}

void AboutCommand(TMainWindow& w) {
  if (const TDialogTemplate* about = FindDialogTemplate("ABOUT")) {
    TAboutDialog dialog;
    w.Host().RunModal(*about, dialog);
  }
  w.RepaintNow();
}

}  // namespace galvo
