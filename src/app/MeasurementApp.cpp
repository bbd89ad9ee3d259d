#include "app/MeasurementApp.h"

#include "resources/Resources.h"

namespace galvo {

TMeasurementApp::TMeasurementApp(WindowHost& host, Instrument instrument)
    : host_(host), mainWindow_(std::make_unique<TMainWindow>(host, instrument)) {
  mainWindow_->SetupWindow();
}

void TMeasurementApp::Start() {
  host_.SetAccelerators(MainAccelerators());
  mainWindow_->ReportStartupProblems();
}

}  // namespace galvo
