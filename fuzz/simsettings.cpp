// The simulator's settings parser, and the instrument that applies what it
// read: its errors and noise from the seed, the load on its terminals, and
// a current driven through that load for a while.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "drivers/sim/SimulatedInstrument.h"

using namespace galvo;
using galvo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SimSettingsLoad parsed = ParseSimSettings(galvo::fuzz::Text(data, size), "simulator.conf");
  for (const std::string& m : parsed.messages) Require(m.starts_with("simulator.conf:"), "a message names the file");
  Require(parsed.settings.cell.alpha > 0 && parsed.settings.cell.alpha < 1,
          "the transfer coefficient is within 0 and 1");

  const auto& dir = galvo::fuzz::TheScratch().path();
  galvo::fuzz::PutFile(dir / "simulator.conf", std::span<const std::uint8_t>(data, size));
  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Virtual;
  options.settingsFile = dir / "simulator.conf";
  options.ownerDirectory = dir / "owners";
  SimulatedInstrument sim(options);
  const std::uint8_t timer = sim.ClaimAllModules("Fuzz").timer;
  // 1 uA on its range, the default method's set-up, then 50 conversions
  // spread over a quarter of a second.
  sim.VornSelectRangeFor(0.5e-6);
  sim.AdcSelectRangeFor(kPotentialInput, 2.0);
  sim.AdcPrepare();
  sim.DacSelectRangeFor(2.0);
  sim.DacSetOutput(0.0);
  sim.VornReset();
  sim.VornZeroMode();
  sim.VornEnable();
  sim.VornMeasureMode();
  sim.VornSetElectrodes(3);
  sim.DacSetOutput(1e-6 / sim.VornGetRangeFullScale());
  sim.TimersReset(timer);
  sim.TimersStart(timer);
  for (int i = 0; i < 50; ++i) {
    sim.AdcStartConversion();
    const std::uint16_t code = sim.AdcReadRaw();
    const double volts = sim.AdcRawToVolts(code);
    Require(volts == volts, "a reading is a number");
    sim.TimersDelay(5.0);
  }
  sim.DacSetOutput(0.0);
  sim.VornReset();
  return 0;
}
