#pragma once
// The simulator's own settings file: plain "key = value" lines, '#' starts a
// comment, an absent file means the defaults. A line that cannot be used is
// reported (file and line named) and ignored; the rest of the file still
// counts. Numbers are plain decimals with '.', whatever the locale.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/sim/CellParameters.h"

namespace galvo {

enum class LoadKind { Cell, Resistor };

struct SimSettings {
  LoadKind load = LoadKind::Cell;
  double resistor = 10000.0;       // ohm
  CellParameters cell;             // also carries the compliance for both loads
  std::uint8_t electrodes = 0x1C;  // bit n set: the n-electrode configuration exists (2, 3, 4)
  bool adcReady = true;
  bool dacReady = true;
  bool vornReady = true;
  bool timersReady = true;
  double noise = 0.2e-3;              // conversion noise, V rms
  bool errors = true;                 // offset and gain errors of the ranges
  std::optional<std::uint64_t> seed;  // replaces the instrument's own seed

  bool SupportsElectrodes(std::uint8_t count) const {
    return count >= 2 && count <= 4 && (electrodes >> count & 1) != 0;
  }
};

struct SimSettingsLoad {
  SimSettings settings;
  bool found = false;                 // the file was there and read
  std::vector<std::string> messages;  // one per line that was ignored, or a read failure
};

// The settings from text; `source` names the file in the messages.
SimSettingsLoad ParseSimSettings(std::string_view text, std::string_view source);
// The settings from a file; absent means defaults and no message.
SimSettingsLoad ReadSimSettings(const std::filesystem::path& file);

}  // namespace galvo
