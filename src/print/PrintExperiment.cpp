#include "print/PrintExperiment.h"

#include <memory>

#include "graph/ReferenceCurves.h"
#include "platform/Window.h"
#include "print/PrintedPage.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {

void PrintExperiment(TPrintContext& c) {
  WindowHost& host = c.shell.Host();
  TPrintRequest request = c.printSetup.Request();
  std::unique_ptr<PrintJob> job = host.Common().Print(request);
  if (!job) return;
  c.printSetup.Remember(request);

  host.SetCursor(Cursor::Busy);
  c.shell.SetStatus(ids::kActivityField, kPrintingStatus);
  c.shell.RepaintNow();

  const TPageContent page{c.current.record, c.current.timeScale, c.current.potentialScale,
                          {c.points.begin(), c.points.end()}, c.files.untitled, c.files.fileTitle,
                          c.references.Curves()};
  const TPrintOutcome outcome = PrintPage(*job, page, c.layout, request.selection);
  // A job that did not end is abandoned with it.
  job.reset();

  c.shell.SetStatus(ids::kActivityField, "");
  host.SetCursor(Cursor::Arrow);
  if (!outcome.ok()) ShowProblem(host, PrintFailureMessage(outcome));
}

}  // namespace galvo
