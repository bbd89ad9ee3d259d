#include "drivers/InstrumentChoice.h"

namespace galvo {
namespace {

constexpr std::size_t kLongestShownName = 64;

std::string Quoted(std::string_view name) {
  std::string shown(name.substr(0, kLongestShownName));
  if (name.size() > kLongestShownName) shown += "...";
  return "\"" + shown + "\"";
}

constexpr std::string_view kSimulatorUsed = " The simulated instrument is used instead: what it measures is simulated.";

}  // namespace

OpenedInstrument OpenInstrument(const DriverRegistry& drivers, const std::optional<std::string>& commandLineName,
                                const TProgramConfLoad& load) {
  OpenedInstrument opened;
  const TDriverEntry* entry = nullptr;
  if (commandLineName) {
    entry = drivers.Find(*commandLineName);
    if (!entry) {
      opened.refusal =
          "--instrument " + Quoted(*commandLineName) + ": no such instrument (known: " + drivers.Names() + ")";
      return opened;
    }
  } else if (const std::optional<TProgramConf::Entry> setting = load.conf.Find(kInstrumentKey)) {
    entry = drivers.Find(setting->value);
    if (!entry)
      opened.messages.push_back(load.conf.Where(*setting) + "the instrument " + Quoted(setting->value) +
                                " is not known to this program (known: " + drivers.Names() + ")." +
                                std::string(kSimulatorUsed));
  } else if (!load.found && !load.messages.empty()) {
    // The file is there but unreadable: the instrument it may name is not known.
    opened.messages.push_back(load.messages.front() + "." + std::string(kSimulatorUsed));
  }
  if (!entry) entry = drivers.Find(kSimulatorName);
  if (!entry) {
    opened.refusal = "no instrument is registered";
    return opened;
  }
  opened.driver = entry->make(load.conf);
  if (!opened.driver) {
    opened.refusal = "the instrument " + Quoted(entry->name) + " could not be made";
    return opened;
  }
  opened.name = entry->name;
  return opened;
}

}  // namespace galvo
