#include "app/StartupConf.h"

#include <algorithm>
#include <cstdlib>

#include "chrono/CellConstants.h"
#include "drivers/smu/SmuSettings.h"
#include "measure/CurrentProgrammeSetting.h"
#include "measure/PotentialLimits.h"

namespace galvo {

TStartupConf ReadStartupConf(const std::filesystem::path& file) {
  TStartupConf conf;
  conf.file = file;
  if (!file.empty()) conf.load = ReadProgramConf(file);
  return conf;
}

std::vector<std::string> StartupConfProblems(const TStartupConf& conf) {
  std::vector<std::string> problems;
  const auto add = [&problems](const std::vector<std::string>& more) {
    problems.insert(problems.end(), more.begin(), more.end());
  };
  // A file that cannot be read is told once: the instrument's message
  // repeats the reason when it had to fall back on the simulator.
  for (const std::string& m : conf.load.messages) {
    const bool repeated =
        std::ranges::any_of(conf.instrumentMessages, [&m](const std::string& i) { return i.starts_with(m); });
    if (!repeated) problems.push_back(m);
  }
  add(conf.instrumentMessages);
  add(ReadPotentialLimits(conf.load.conf).messages);
  add(ReadCurrentProgramme(conf.load.conf).messages);
  add(ReadCellConstants(conf.load.conf).messages);
  // The driver keeps its first problem for its readiness; here every line.
  add(ReadSmuSettings(conf.load.conf).badLines);
  // In the file's order, as the user reads the file: a message naming no
  // line (the file as a whole) first.
  const std::string prefix = conf.load.conf.Source() + ":";
  const auto line = [&prefix](const std::string& m) -> unsigned long {
    if (!m.starts_with(prefix)) return 0;
    return std::strtoul(m.c_str() + prefix.size(), nullptr, 10);
  };
  std::ranges::stable_sort(problems, {}, line);
  return problems;
}

}  // namespace galvo
