// The program's entry: the Qt host, the simulated instrument and the
// application object, wired together; then the event loop.

#include <QApplication>

#include "app/MeasurementApp.h"
#include "data/RunJournal.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtWindowHost.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Galvotrace");

  galvo::SimulatedInstrumentOptions options;
  options.clock = galvo::ClockKind::Real;
  auto instrument = galvo::MakeSimulatedInstrument(options);

  galvo::QtWindowHost host;
  galvo::TMeasurementApp app(host, instrument->Parts(), galvo::DefaultJournalPlace());
  host.Show();
  app.Start();
  return QApplication::exec();
}
