#include "app/MeasurementApp.h"

#include "files/FileCommands.h"
#include "resources/Resources.h"

namespace galvo {

TMeasurementApp::TMeasurementApp(WindowHost& host, Instrument instrument, TJournalPlace journalPlace,
                                 const std::optional<TStartupConf>& conf)
    : host_(host),
      mainWindow_(std::make_unique<TMainWindow>(host, instrument, std::move(journalPlace),
                                                conf ? *conf : ReadStartupConf(DefaultProgramConfPath()))) {
  mainWindow_->SetupWindow();
}

void TMeasurementApp::Start(const std::optional<std::filesystem::path>& dataFile) {
  host_.SetAccelerators(MainAccelerators());
  mainWindow_->ReportStartupProblems();
  mainWindow_->RecoverLeftMeasurements();
  if (dataFile) OpenNamedFile(mainWindow_->FileContext(), *dataFile);
}

}  // namespace galvo
