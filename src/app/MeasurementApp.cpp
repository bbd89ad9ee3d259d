#include "app/MeasurementApp.h"

#include "resources/Resources.h"

namespace galvo {

TMeasurementApp::TMeasurementApp(WindowHost& host, Instrument instrument, std::filesystem::path journalDirectory)
    : host_(host), mainWindow_(std::make_unique<TMainWindow>(host, instrument, std::move(journalDirectory))) {
  mainWindow_->SetupWindow();
}

void TMeasurementApp::Start() {
  host_.SetAccelerators(MainAccelerators());
  mainWindow_->ReportStartupProblems();
  mainWindow_->RecoverLeftMeasurements();
}

}  // namespace galvo
