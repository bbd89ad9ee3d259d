#include "drivers/DriverRegistry.h"

#include <algorithm>
#include <cctype>

#include "drivers/scpi/ScpiLink.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "drivers/smu/SmuInstrument.h"

namespace galvo {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool IsName(std::string_view name) {
  return !name.empty() && name.size() <= 64 &&
         std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; });
}

}  // namespace

bool DriverRegistry::Add(TDriverEntry entry) {
  if (!IsName(entry.name) || !entry.make || Find(entry.name)) return false;
  entries_.push_back(std::move(entry));
  return true;
}

const TDriverEntry* DriverRegistry::Find(std::string_view name) const {
  const auto it = std::ranges::find_if(entries_, [&](const TDriverEntry& e) { return SameName(e.name, name); });
  return it == entries_.end() ? nullptr : &*it;
}

std::string DriverRegistry::Names() const {
  std::string names;
  for (const TDriverEntry& e : entries_) names += (names.empty() ? "" : ", ") + e.name;
  return names;
}

DriverRegistry StandardDrivers() {
  DriverRegistry drivers;
  drivers.Add({std::string(kSimulatorName), [](const TProgramConf&) -> std::unique_ptr<InstrumentDriver> {
                 SimulatedInstrumentOptions options;
                 options.clock = ClockKind::Real;
                 return MakeSimulatedInstrument(options);
               }});
  drivers.Add({"smu", [](const TProgramConf& conf) -> std::unique_ptr<InstrumentDriver> {
                 SmuInstrumentOptions options;
                 options.settings = ReadSmuSettings(conf);
                 options.opener = OpenScpiLink;
                 return std::make_unique<SmuInstrument>(std::move(options));
               }});
  return drivers;
}

}  // namespace galvo
