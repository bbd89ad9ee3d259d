#include "print/PrintExperiment.h"

#include <memory>
#include <string>

#include "core/Cp1252.h"
#include "graph/ReferenceCurves.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "print/PrintedPage.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {

std::filesystem::path SuggestedPdfFile(const TFileState& files, const std::filesystem::path& startDirectory) {
  if (files.untitled || files.filePath.empty()) return startDirectory / "print.pdf";
  std::filesystem::path pdf = files.filePath;
  return pdf.replace_extension(".pdf");
}

void PrintExperiment(TPrintContext& c) {
  WindowHost& host = c.shell.Host();
  TPrintRequest request = c.printSetup.Request();
  request.pdfFile = SuggestedPdfFile(c.files, c.startDirectory).string();
  std::unique_ptr<PrintJob> job = host.Common().Print(request);
  if (!job) return;
  c.printSetup.Remember(request);

  host.SetCursor(Cursor::Busy);
  c.shell.SetStatus(ids::kActivityField, kPrintingStatus);
  c.shell.RepaintNow();
  // The page is made without a return to the event loop: "Printing" and the
  // window under the closed print dialog are put on the screen first.
  host.ProcessEventsDroppingInput();

  const TPageContent page{c.current.record,         c.current.timeScale,
                          c.current.potentialScale, {c.points.begin(), c.points.end()},
                          c.files.untitled,         c.files.fileTitle,
                          c.references.Curves()};
  const TPrintOutcome outcome = PrintPage(*job, page, c.layout, request.selection);
  const std::string outputFile = job->OutputFile();
  // A job that did not end is abandoned with it.
  job.reset();

  c.shell.SetStatus(ids::kActivityField, "");
  host.SetCursor(Cursor::Arrow);
  if (!outcome.ok())
    ShowProblem(host, PrintFailureMessage(outcome));
  else if (!outputFile.empty())
    // A page printed to a file shows nowhere: the user is told where it is.
    host.MessageBox(std::string(kPrintedToFileText) + Utf8ToCp1252(outputFile), kProgramName, mb::kOkInformation);
}

}  // namespace galvo
