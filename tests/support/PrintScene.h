#pragma once
// An experiment to print without a window, and a headless printer to print
// it on: for the printed page's tests and for comparing a PDF page with it.

#include <memory>
#include <string>
#include <vector>

#include "config/SettingsRecord.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "platform/headless/HeadlessCommonDialogs.h"
#include "print/PrintedPage.h"
#include "units/ValueParsing.h"

namespace galvo::testing {

struct TPrintScene {
  TMeasurementRecord record = TMeasurementRecord::Default();
  TAxisScale time = *ParseTimeRange("0", "100 s");
  TAxisScale potential = *ParsePotentialRange("-1", "1 V");
  std::vector<TDataPoint> points;
  TPrintLayout layout = TSettingsRecord::Default().printLayout;
  bool untitled = true;
  std::string fileTitle;

  TPageContent Content() const { return {record, time, potential, points, untitled, fileTitle}; }
  void Add(Extended t, Extended u) { points.push_back({*Real48::FromValue(t), *Real48::FromValue(u)}); }
  void SetAxes(const char* tMin, const char* tMax, const char* uMin, const char* uMax) {
    record.timeMin.Set(tMin);
    record.timeMax.Set(tMax);
    record.potentialMin.Set(uMin);
    record.potentialMax.Set(uMax);
    time = *ParseTimeRange(tMin, tMax);
    potential = *ParsePotentialRange(uMin, uMax);
  }
};

// A sheet of A4 (21 x 29.7 cm) at `ppi`.
inline THeadlessPrinter A4Printer(int ppi) {
  THeadlessPrinter printer;
  printer.pixelsPerInchX = printer.pixelsPerInchY = ppi;
  printer.pageWidth = static_cast<int>(21.0 / 2.54 * ppi + 0.5);
  printer.pageHeight = static_cast<int>(29.7 / 2.54 * ppi + 0.5);
  return printer;
}

struct THeadlessPrint {
  TPrintOutcome outcome;
  std::shared_ptr<THeadlessPrintRecord> record;
  const PixelBuffer& Page() const { return record->pages.at(0); }
};

inline THeadlessPrint PrintOnHeadless(const TPrintScene& scene, const THeadlessPrinter& printer,
                                      bool selectionOnly = false) {
  HeadlessCommonDialogs dialogs;
  dialogs.AnswerPrint(printer);
  TPrintRequest request;
  THeadlessPrint result;
  {
    std::unique_ptr<PrintJob> job = dialogs.Print(request);
    result.outcome = PrintPage(*job, scene.Content(), scene.layout, selectionOnly);
  }
  result.record = dialogs.PrintRequests().at(0);
  return result;
}

}  // namespace galvo::testing
