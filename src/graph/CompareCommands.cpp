#include "graph/CompareCommands.h"

#include <string>
#include <utility>

#include "data/ExperimentFile.h"
#include "files/FileCommands.h"
#include "graph/ReferenceCurves.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {

void CompareWith(const TFileCommandContext& files, TReferenceCurves& references, const TGraphStyle& style) {
  WindowHost& host = files.shell.Host();
  if (references.Full()) {
    host.MessageBox("Four runs are compared already; clear the comparison to compare others.", kProgramName,
                    mb::kOkInformation);
    return;
  }
  const auto path = ChooseDataFile(files);
  if (!path) return;
  TExperimentLoad load = ReadDataFileAsOpen(files.shell, *path);
  if (!load.ok()) return;
  // The legend in the graph tells which file has which colour.
  references.Add(path->filename().string(), std::move(load.decode.points), style);
  files.shell.RepaintNow();
}

void ClearComparison(TShell& shell, TReferenceCurves& references) {
  references.Clear();
  shell.RepaintNow();
}

}  // namespace galvo
