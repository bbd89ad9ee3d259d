// The program's entry: its own command line first (answered without any
// display), then the Qt host, the instrument chosen by name and the
// application object, wired together; then the event loop.

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MeasurementApp.h"
#include "app/StartupConf.h"
#include "conf/ProgramConf.h"
#include "drivers/InstrumentChoice.h"
#include "files/RunJournal.h"
#include "host/ProgramEntry.h"
#include "host/QtWindowHost.h"
#include "shell/UserMessages.h"

int main(int argc, char** argv) {
  galvo::TProgramCommandLine line = galvo::ParseProgramCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto status = galvo::AnswerBeforeTheWindow(line)) return *status;
  const galvo::TProgramOptions& options = line.options;

  // A name typed on the command line that no driver has is answered where it
  // was typed, before any window opens.
  const std::optional<std::string> named =
      options.instrument.empty() ? std::nullopt : std::optional<std::string>(options.instrument);
  // galvotrace.conf is read once, here: the instrument and every feature of
  // the window take their settings from this reading.
  galvo::TStartupConf conf = galvo::ReadStartupConf(galvo::DefaultProgramConfPath());
  galvo::OpenedInstrument instrument = galvo::OpenInstrument(galvo::StandardDrivers(), named, conf.load);
  if (!instrument.driver) {
    std::fprintf(stderr, "galvotrace: %s\n", instrument.refusal.c_str());
    return galvo::kExitUsage;
  }

  galvo::THostArguments hostArguments(argv[0], options.hostArguments);
  galvo::TPlatformStartMessages platformStart;
  QApplication application(hostArguments.argc(), hostArguments.argv());
  platformStart.Release();
  QApplication::setApplicationName("Galvotrace");

  galvo::QtWindowHost host;
  conf.instrumentMessages = instrument.messages;
  galvo::TMeasurementApp app(host, instrument.driver->Parts(), galvo::DefaultJournalPlace(), conf);
  host.Show();
  app.Start(options.dataFile);
  return QApplication::exec();
}
