#pragma once
// A main window on the headless host, started in a fresh temporary directory
// (the program reads and writes its files in the directory it starts in).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/MeasurementApp.h"
#include "app/StartupConf.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "support/FakeInstrument.h"
#include "support/StateAccess.h"

namespace galvo::testing {

// Makes a fresh directory current for the life of the object.
class ScratchCurrentDirectory {
 public:
  ScratchCurrentDirectory() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("galvo-app-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchCurrentDirectory() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchCurrentDirectory(const ScratchCurrentDirectory&) = delete;
  ScratchCurrentDirectory& operator=(const ScratchCurrentDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

class AppTest : public ::testing::Test {
 protected:
  // Starts the program as the entry does: main window, set-up, shown,
  // started (with the data file named on its command line, if any).
  void StartApp(int width = 1000, int height = 700, const std::optional<std::filesystem::path>& dataFile = {}) {
    app.reset();  // an earlier window goes before the host it lives on
    host = std::make_unique<HeadlessWindowHost>(width, height);
    Instrument parts = instrument.Parts();
    parts.acquisition = pacedBy;
    app = std::make_unique<TMeasurementApp>(*host, parts, journalDirectory, startupConf);
    host->Show();
    app->Start(dataFile);
    host->PumpPaint();
  }
  TMainWindow& window() { return app->mainWindow(); }

  ScratchCurrentDirectory directory;
  std::filesystem::path journalDirectory;   // empty: no run journal
  std::optional<TStartupConf> startupConf;  // galvotrace.conf as read at start-up; none: the usual file
  FakeInstrument instrument;
  // An instrument that paces its own readings, beside the fake's modules.
  InstrumentAcquisition* pacedBy = nullptr;
  std::unique_ptr<HeadlessWindowHost> host;
  std::unique_ptr<TMeasurementApp> app;
};

}  // namespace galvo::testing
