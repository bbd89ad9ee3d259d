#include "app/MeasurementApp.h"

#include "resources/Resources.h"

namespace galvo {

TMeasurementApp::TMeasurementApp(WindowHost& host, Instrument instrument, TJournalPlace journalPlace)
    : host_(host), mainWindow_(std::make_unique<TMainWindow>(host, instrument, std::move(journalPlace))) {
  mainWindow_->SetupWindow();
}

void TMeasurementApp::Start() {
  host_.SetAccelerators(MainAccelerators());
  mainWindow_->ReportStartupProblems();
  mainWindow_->RecoverLeftMeasurements();
}

}  // namespace galvo
