#pragma once
// The application object: it builds the main window on a host, sets it up,
// loads the accelerators last and tells the user what start-up could not read.

#include <memory>

#include "app/MainWindow.h"

namespace galvo {

class TMeasurementApp {
 public:
  // Builds the main window and sets it up; the run journal is kept in
  // `journalPlace` (none with an empty one).
  TMeasurementApp(WindowHost& host, Instrument instrument, TJournalPlace journalPlace = {});
  // Once the window is shown: the accelerator table, the start-up report,
  // then the measurements left unsaved by programs that no longer run.
  void Start();
  TMainWindow& mainWindow() { return *mainWindow_; }

 private:
  WindowHost& host_;
  std::unique_ptr<TMainWindow> mainWindow_;
};

}  // namespace galvo
