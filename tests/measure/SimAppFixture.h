#pragma once
// The program on the headless host with the simulated instrument on its
// virtual clock: a 100 s run passes in the time its conversions take to
// compute. The simulator's settings file and owner names live in the
// scratch directory the program starts in.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "MessageCodes.h"
#include "app/MeasurementApp.h"
#include "app/StartupConf.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "shell/UserMessages.h"
#include "support/AppFixture.h"
#include "support/EnvironmentVariable.h"

namespace galvo::testing {

// Quiet and exact: no noise, no range errors.
inline constexpr const char* kIdealSimulator = "noise = 0\nerrors = no\n";

class SimAppTest : public ::testing::Test {
 protected:
  // One conversion takes 1 ms of virtual time: ten per point of the default
  // 10 ms period, so a 100 s run is 100 000 conversions.
  void StartApp(const std::string& simulatorSettings = kIdealSimulator, double conversionSeconds = 1e-3) {
    app.reset();  // an earlier program goes before the host and instrument it lives on
    host.reset();
    std::ofstream(directory.path() / "simulator.conf") << simulatorSettings;
    SimulatedInstrumentOptions options;
    options.clock = ClockKind::Virtual;
    options.conversionSeconds = conversionSeconds;
    options.settingsFile = directory.path() / "simulator.conf";
    options.ownerDirectory = directory.path() / "owners";
    sim = MakeSimulatedInstrument(options);
    host = std::make_unique<HeadlessWindowHost>(1000, 700);
    app = std::make_unique<TMeasurementApp>(*host, sim->Parts(), journalPlace ? *journalPlace : journalDirectory,
                                            programConf.empty() ? std::nullopt
                                                                : std::optional(ReadStartupConf(programConf)));
    host->Show();
    app->Start();
    host->PumpPaint();
  }
  TMainWindow& window() { return app->mainWindow(); }

  void SetAxisAndPeriod(const char* timeMax, Extended period) {
    CurrentOf(window()).record.timeMax.Set(timeMax);
    CurrentOf(window()).record.period = *Real48::FromValue(period);
    window().StoreRecordInMethod();
    CurrentOf(window()).DeriveValues();
  }

  std::vector<int> MessageCodes() const { return UserMessageCodes(*host); }

  bool InstrumentFree() {
    return sim->AdcGetOwner().empty() && sim->DacGetOwner().empty() && sim->VornGetOwner().empty() &&
           sim->TimersFindFree() == 1;
  }

  ScratchCurrentDirectory directory;
  std::filesystem::path journalDirectory;     // empty: no run journal
  std::optional<TJournalPlace> journalPlace;  // when set, instead of journalDirectory
  std::filesystem::path programConf;          // galvotrace.conf read at start-up; empty: the usual one
  std::unique_ptr<SimulatedInstrument> sim;
  std::unique_ptr<HeadlessWindowHost> host;
  std::unique_ptr<TMeasurementApp> app;
};

// The program on the simulator with its own galvotrace.conf, in
// $XDG_CONFIG_HOME/galvotrace of the test's directory.
class ConfAppTest : public SimAppTest {
 protected:
  std::filesystem::path ConfFile() const { return directory.path() / "config" / "galvotrace" / "galvotrace.conf"; }
  void WriteConf(const std::string& text) {
    std::filesystem::create_directories(ConfFile().parent_path());
    std::ofstream(ConfFile(), std::ios::binary) << text;
  }
  std::string ReadConf() const {
    std::ifstream in(ConfFile(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  EnvironmentVariable configHome_{"XDG_CONFIG_HOME", directory.path() / "config"};
};

}  // namespace galvo::testing
