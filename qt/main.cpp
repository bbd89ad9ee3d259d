// The program's entry: the Qt host, the instrument chosen by name and the
// application object, wired together; then the event loop.

#include <QApplication>

#include <cstdio>
#include <span>

#include "app/MeasurementApp.h"
#include "conf/ProgramConf.h"
#include "data/RunJournal.h"
#include "drivers/InstrumentChoice.h"
#include "host/QtWindowHost.h"
#include "shell/UserMessages.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Galvotrace");

  const auto arguments = std::span<char* const>(argv, static_cast<std::size_t>(argc)).subspan(1);
  const galvo::InstrumentArgument argument = galvo::FindInstrumentArgument(arguments);
  if (!argument.error.empty()) {
    std::fprintf(stderr, "galvotrace: %s\n", argument.error.c_str());
    return 2;
  }
  galvo::OpenedInstrument instrument =
      galvo::OpenInstrument(galvo::StandardDrivers(), argument.name, galvo::DefaultProgramConfPath());
  if (!instrument.driver) {
    std::fprintf(stderr, "galvotrace: %s\n", instrument.refusal.c_str());
    return 2;
  }

  galvo::QtWindowHost host;
  galvo::TMeasurementApp app(host, instrument.driver->Parts(), galvo::DefaultJournalDirectory());
  host.Show();
  app.Start();
  for (const std::string& message : instrument.messages) galvo::ShowProblem(host, message);
  return QApplication::exec();
}
