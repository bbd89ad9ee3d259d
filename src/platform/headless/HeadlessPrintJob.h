#pragma once
// A print job of the headless host: a page of pixels drawn by the program's
// own rasteriser, and a record of the escapes the program sent.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"
#include "platform/PixelBuffer.h"
#include "platform/RasterSurface.h"
#include "platform/headless/HeadlessTextRenderer.h"

namespace galvo {

// The printer the next print dialog answers with. The default is an A4
// page at 100 pixels per inch, small enough for tests to read.
struct THeadlessPrinter {
  int pageWidth = 827;
  int pageHeight = 1169;
  int pixelsPerInchX = 100;
  int pixelsPerInchY = 100;
  // The print range the user leaves chosen: none keeps what the program
  // preselected; a choice the dialog does not offer is not taken.
  std::optional<bool> selection;
  bool failStartDoc = false;
  bool failEndPage = false;
  bool failEndDoc = false;
  std::string failureText;  // the reason a failing escape gives
  std::string outputFile;   // a printer that writes to this file (a PDF)
  // Called with each escape's record entry as it comes, before it is
  // answered, so a test can see what the window shows meanwhile.
  std::function<void(const std::string& call)> onEscape;
};

struct THeadlessPrintRecord {
  std::string owner;               // dialog template name; empty: the main window
  TPrintRequest request;           // what the program asked the dialog for
  bool cancelled = false;          // the print dialog was cancelled (no job)
  bool unanswered = false;         // ... because no answer was queued
  std::vector<std::string> calls;  // "StartDoc <name>", "SelectFont <face>", "EndPage", "EndDoc"
  std::vector<TFontChoice> fonts;
  std::vector<PixelBuffer> pages;  // each page as it was when EndPage came
  bool ended = false;              // EndDoc succeeded
  bool abandoned = false;          // the job went away without EndDoc
};

class HeadlessPrintJob final : public PrintJob {
 public:
  HeadlessPrintJob(const THeadlessPrinter& printer, std::shared_ptr<THeadlessPrintRecord> record);
  ~HeadlessPrintJob() override;
  HeadlessPrintJob(const HeadlessPrintJob&) = delete;
  HeadlessPrintJob& operator=(const HeadlessPrintJob&) = delete;

  int PixelsPerInchX() const override { return printer_.pixelsPerInchX; }
  int PixelsPerInchY() const override { return printer_.pixelsPerInchY; }
  bool StartDoc(const std::string& documentName) override;
  Surface& Page() override { return *surface_; }
  void SelectFont(const TFontChoice& font) override;
  bool EndPage() override;
  bool EndDoc() override;
  std::string FailureText() const override { return failure_; }
  std::string OutputFile() const override { return printer_.outputFile; }

  const PixelBuffer& PagePixels() const { return page_; }

 private:
  bool Escape(const std::string& call, bool fail);

  std::string failure_;
  THeadlessPrinter printer_;
  std::shared_ptr<THeadlessPrintRecord> record_;
  PixelBuffer page_;
  HeadlessTextRenderer text_;
  std::unique_ptr<RasterSurface> surface_;
};

}  // namespace galvo
