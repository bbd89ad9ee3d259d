// The program's entry: its own command line first (answered without any
// display), then the Qt host, the simulated instrument and the application
// object, wired together; then the event loop.

#include <QApplication>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MeasurementApp.h"
#include "data/RunJournal.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/ProgramEntry.h"
#include "host/QtWindowHost.h"

int main(int argc, char** argv) {
  galvo::TProgramCommandLine line = galvo::ParseProgramCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto status = galvo::AnswerBeforeTheWindow(line)) return *status;
  const galvo::TProgramOptions& options = line.options;

  galvo::THostArguments hostArguments(argv[0], options.hostArguments);
  galvo::TPlatformStartMessages platformStart;
  QApplication application(hostArguments.argc(), hostArguments.argv());
  platformStart.Release();
  QApplication::setApplicationName("Galvotrace");

  galvo::SimulatedInstrumentOptions simulator;
  simulator.clock = galvo::ClockKind::Real;
  auto instrument = galvo::MakeSimulatedInstrument(simulator);

  galvo::QtWindowHost host;
  galvo::TMeasurementApp app(host, instrument->Parts(), galvo::DefaultJournalDirectory());
  host.Show();
  app.Start(options.dataFile);
  return QApplication::exec();
}
