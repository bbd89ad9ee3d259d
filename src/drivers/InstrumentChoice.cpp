#include "drivers/InstrumentChoice.h"

#include "conf/ProgramConf.h"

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

InstrumentArgument FindInstrumentArgument(std::span<char* const> arguments) {
  constexpr std::string_view kOption = "--instrument";
  InstrumentArgument found;
  for (std::size_t i = 0; i < arguments.size() && arguments[i]; ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") break;
    if (argument == kOption) {
      if (i + 1 >= arguments.size() || !arguments[i + 1]) {
        found.error = "--instrument needs the name of an instrument";
        return found;
      }
      found.name = arguments[++i];
    } else if (argument.starts_with(kOption) && argument[kOption.size()] == '=') {
      found.name = std::string(argument.substr(kOption.size() + 1));
    }
  }
  return found;
}

OpenedInstrument OpenInstrument(const DriverRegistry& drivers, const std::optional<std::string>& commandLineName,
                                const std::filesystem::path& confFile) {
  OpenedInstrument opened;
  const ProgramConfLoad load = ReadProgramConf(confFile);
  const DriverEntry* entry = nullptr;
  if (commandLineName) {
    entry = drivers.Find(*commandLineName);
    if (!entry) {
      opened.refusal = "--instrument " + Quoted(*commandLineName) + ": no such instrument (known: " + drivers.Names() + ")";
      return opened;
    }
  } else if (const std::optional<ProgramConf::Entry> setting = load.conf.Find(kInstrumentKey)) {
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
