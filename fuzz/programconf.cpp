// galvotrace.conf as a whole: the file read as the program reads it, and
// every feature that takes its keys from it (the instrument chosen, the
// potential limits, the cell constants). A conf rewritten by a feature keeps
// every other feature's reading, and what the program writes reads back as
// it was.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "chrono/CellConstants.h"
#include "conf/ProgramConf.h"
#include "core/PlainText.h"
#include "drivers/DriverRegistry.h"
#include "drivers/InstrumentChoice.h"
#include "measure/PotentialLimits.h"

using namespace galvo;
using galvo::fuzz::Require;

namespace {

// The instrument the conf chooses, with drivers that make nothing (no
// simulator thread, no card is touched): only the choice is looked at.
std::string ChosenInstrument(const std::filesystem::path& file, std::size_t& messages) {
  std::string chosen;
  DriverRegistry drivers;
  for (const char* name : {"sim", "card"})
    drivers.Add({name, [&chosen, name](const TProgramConf&) -> std::unique_ptr<InstrumentDriver> {
                   chosen = name;
                   return nullptr;
                 }});
  const OpenedInstrument opened = OpenInstrument(drivers, std::nullopt, ReadProgramConf(file));
  messages = opened.messages.size();
  return chosen;
}

void CheckLimits(const TProgramConf& conf) {
  const TPotentialLimits limits = ReadPotentialLimits(conf).limits;
  for (const std::optional<Real48>& limit : {limits.above, limits.below})
    if (limit) Require(std::isfinite(static_cast<double>(limit->Value())), "a limit is a finite potential");
  if (limits.above && limits.below) Require(limits.above->Value() > limits.below->Value(), "above lies above below");
  TProgramConf stored = conf;
  StorePotentialLimits(stored, limits);
  const TPotentialLimitsLoad back = ReadPotentialLimits(TProgramConf::Parse(stored.Text()));
  Require(back.limits == limits && back.messages.empty(), "stored limits read back as they were");
}

void CheckCellConstants(const TProgramConf& conf) {
  const std::optional<TCellConstants> constants = ReadCellConstants(conf).constants;
  if (!constants) return;
  Require(constants->electrons >= 1 && constants->electrons <= kMostElectrons, "n lies from 1 to 10");
  Require(std::isfinite(constants->areaCm2) && constants->areaCm2 > 0, "the area is positive");
  Require(std::isfinite(constants->diffusionCm2PerS) && constants->diffusionCm2PerS > 0, "D is positive");
  TProgramConf stored = conf;
  SetCellConstants(stored, *constants);
  Require(ReadCellConstants(TProgramConf::Parse(stored.Text())).constants == constants,
          "stored cell constants read back as they were");
}

// What the features read from a conf.
struct Readings {
  TPotentialLimits limits;
  std::optional<TCellConstants> cell;
  std::optional<std::string> instrument;
  bool operator==(const Readings&) const = default;
};

Readings Read(const TProgramConf& conf) {
  const std::optional<TProgramConf::Entry> instrument = conf.Find(kInstrumentKey);
  return {ReadPotentialLimits(conf).limits, ReadCellConstants(conf).constants,
          instrument ? std::optional<std::string>(instrument->value) : std::nullopt};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = galvo::fuzz::TheScratch().path();
  const std::filesystem::path file = dir / "galvotrace.conf";
  galvo::fuzz::PutFile(file, std::span<const std::uint8_t>(data, size));
  const TProgramConfLoad load = ReadProgramConf(file);
  Require(load.found, "a regular file is read");
  const TProgramConf& conf = load.conf;
  Require(conf.Messages().size() <= 11, "a few messages at most");
  const Readings readings = Read(conf);
  Require(Read(TProgramConf::Parse(conf.Text())) == readings, "the text written reads back as the same settings");

  std::size_t messages = 0;
  const std::string chosen = ChosenInstrument(file, messages);
  const std::optional<TProgramConf::Entry> instrument = conf.Find(kInstrumentKey);
  const bool known = instrument && (Lower(instrument->value) == "sim" || Lower(instrument->value) == "card");
  Require(chosen == (known ? Lower(instrument->value) : std::string("sim")), "the instrument named, or the simulator");
  Require(messages == (instrument && !known ? 1u : 0u), "an unknown instrument is told once");

  CheckLimits(conf);
  CheckCellConstants(conf);

  // Another key set from the input's first line changes no feature's reading.
  TProgramConf changed = conf;
  const std::string value(galvo::fuzz::SplitAt(galvo::fuzz::Text(data, size), '\n').first);
  changed.Set("fuzz_other_key", value);
  const TProgramConf reread = TProgramConf::Parse(changed.Text());
  Require(reread.Find("fuzz_other_key").has_value(), "the key set is found");
  Require(Read(reread) == readings, "every feature reads what it read before");

  // What the program writes is what it reads back.
  Require(WriteProgramConf(file, changed).ok(), "the conf is written");
  const TProgramConfLoad written = ReadProgramConf(file);
  if (changed.Text().size() <= std::size_t{64} * 1024)
    Require(written.found && Read(written.conf) == readings &&
                written.conf.Find("fuzz_other_key")->value == changed.Find("fuzz_other_key")->value,
            "the conf written reads back");
  return 0;
}
