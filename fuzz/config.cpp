// The configuration loader, and the window that starts with what it loaded:
// its methods, names, indexes and settings are shown, drawn and chosen, and
// "&Config write" gives back the file it read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "FuzzSupport.h"
#include "app/MeasurementApp.h"
#include "config/ConfigFile.h"
#include "config/MethodMenu.h"
#include "core/FileIo.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "platform/headless/HeadlessWindowHost.h"

using namespace galvo;
using galvo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = galvo::fuzz::TheScratch().path();
  const auto file = ConfigFilePath(dir);
  galvo::fuzz::PutFile(file, std::span<const std::uint8_t>(data, size));

  const TConfigLoad load = LoadConfig(dir);
  Require(load.fromFile == (size >= TConfigRecord::kSize), "a whole record is used, a short file is not");
  Require(load.image.IndexesValid(), "the indexes address the slots");
  Require(load.current == load.image.methods[load.image.currentMethodIndex],
          "the current record is the current method");

  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Virtual;
  options.settingsFile = dir / "simulator.conf";  // none: the defaults
  options.ownerDirectory = dir / "owners";
  SimulatedInstrument sim(options);
  // A small window: every paint is a whole graph all the same.
  HeadlessWindowHost host(240, 180);
  {
    const galvo::fuzz::CurrentDirectory here(dir);
    TMeasurementApp app(host, sim.Parts());
    host.Show();
    app.Start();
    host.PumpPaint();
    if (load.fromFile && load.problem.empty()) {
      // Nothing was mended: the file written back is the record read.
      host.SendCommand(107);
      const FileRead written = ReadFilePrefix(file);
      Require(written.status.ok() && written.bytes.size() == TConfigRecord::kSize, "the configuration is written");
      for (std::size_t i = 0; i < TConfigRecord::kSize; ++i)
        Require(written.bytes[i] == data[i], "\"&Config write\" gives back the record read");
    }
    for (int slot = 0; slot <= TStateAccess::Of(app.mainWindow()).config.lastMethodIndex; ++slot) {
      host.SendCommand(MethodCommand(slot));
      host.PumpPaint();
    }
  }
  return 0;
}
