#include "app/StartupConf.h"

#include <algorithm>

#include "chrono/CellConstants.h"
#include "drivers/smu/SmuSettings.h"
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
  add(ReadCellConstants(conf.load.conf).messages);
  // The driver keeps its first problem for its readiness; here every line.
  add(ReadSmuSettings(conf.load.conf).badLines);
  return problems;
}

}  // namespace galvo
