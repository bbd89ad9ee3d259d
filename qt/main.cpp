// The program's entry: its own command line first (answered without any
// display), then the Qt host, the simulated instrument and the application
// object, wired together; then the event loop.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/MeasurementApp.h"
#include "data/RunJournal.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtWindowHost.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void Tell(const std::string& text) { std::cerr << galvo::kProgramFileName << ": " << text << '\n' << std::flush; }

// While the toolkit opens its platform, its complaints about a display
// that does not answer are held back: when it then gives up (which would
// abort), one line says why instead; when it succeeds they are passed on.
std::vector<std::string>* heldPlatformMessages = nullptr;

void PlatformStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    Tell("cannot open the window: the display " +
         (Environment("DISPLAY").empty() ? std::string("of the platform") : "'" + Environment("DISPLAY") + "'") +
         " does not answer; start it in a desktop session, under xvfb-run, or with QT_QPA_PLATFORM=offscreen");
    std::_Exit(galvo::kExitNoDisplay);
  }
  const std::string category = context.category ? context.category : "";
  const std::string line = (category.empty() || category == "default" ? "" : category + ": ") + message.toStdString();
  if (heldPlatformMessages && category.starts_with("qt.qpa")) {
    heldPlatformMessages->push_back(line);
  } else {
    std::cerr << line << '\n';
  }
}

// Where the program keeps its files when told to start in its data home.
bool EnterDataHome() {
  const auto home = galvo::DataHomeDirectory(Environment("XDG_DATA_HOME"), Environment("HOME"));
  if (!home) {
    Tell("cannot start in the data directory: neither XDG_DATA_HOME nor HOME names an absolute directory");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(*home, ec);
  if (!ec) std::filesystem::current_path(*home, ec);
  if (ec) {
    Tell("cannot start in " + home->string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  galvo::TProgramCommandLine line = galvo::ParseProgramCommandLine(args);
  switch (line.action) {
    case galvo::TProgramAction::kHelp:
      std::cout << galvo::ProgramUsageText() << std::flush;
      return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
    case galvo::TProgramAction::kVersion:
      std::cout << galvo::ProgramVersionText() << '\n' << std::flush;
      return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
    case galvo::TProgramAction::kUsageError:
      Tell(line.problem);
      std::cerr << "Try '" << galvo::kProgramFileName << " --help' for more information.\n";
      return galvo::kExitUsage;
    case galvo::TProgramAction::kRun: break;
  }
  galvo::TProgramOptions& options = line.options;
  const std::string platform =
      galvo::HostPlatformOption(options.hostArguments).value_or(Environment("QT_QPA_PLATFORM"));
  if (const auto problem = galvo::MissingDisplay(platform, Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"))) {
    Tell(*problem);
    return galvo::kExitNoDisplay;
  }
  // A file named relative to where the program was called from, before the
  // program moves to its data home.
  if (options.dataFile) {
    std::error_code ec;
    if (auto absolute = std::filesystem::absolute(*options.dataFile, ec); !ec) options.dataFile = absolute;
  }
  if (options.dataHome && !EnterDataHome()) return EXIT_FAILURE;

  std::vector<char*> hostArgv{argv[0]};
  for (std::string& a : options.hostArguments) hostArgv.push_back(a.data());
  hostArgv.push_back(nullptr);
  int hostArgc = static_cast<int>(hostArgv.size() - 1);

  std::vector<std::string> held;
  heldPlatformMessages = &held;
  qInstallMessageHandler(PlatformStartMessages);
  QApplication application(hostArgc, hostArgv.data());
  qInstallMessageHandler(nullptr);
  heldPlatformMessages = nullptr;
  for (const std::string& m : held) std::cerr << m << '\n';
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
