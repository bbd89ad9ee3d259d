#pragma once
// The application object: it builds the main window on a host, sets it up,
// loads the accelerators last and tells the user what start-up could not read.

#include <filesystem>
#include <memory>
#include <optional>

#include "app/MainWindow.h"

namespace galvo {

class TMeasurementApp {
 public:
  // Builds the main window and sets it up; the run journal is kept in
  // `journalPlace` (none with an empty one). `conf` is galvotrace.conf as
  // read at start-up; without one the file at its usual place is read here.
  TMeasurementApp(WindowHost& host, Instrument instrument, TJournalPlace journalPlace = {},
                  const std::optional<TStartupConf>& conf = std::nullopt);
  // Once the window is shown: the accelerator table, the start-up report,
  // the measurements left unsaved by programs that no longer run, then the
  // data file named on the command line, as File > Open opens it.
  void Start(const std::optional<std::filesystem::path>& dataFile = std::nullopt);
  TMainWindow& mainWindow() { return *mainWindow_; }

 private:
  WindowHost& host_;
  std::unique_ptr<TMainWindow> mainWindow_;
};

}  // namespace galvo
