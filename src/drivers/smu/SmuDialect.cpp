#include "drivers/smu/SmuDialect.h"

#include <algorithm>
#include <cstdio>

namespace galvo {

std::unique_ptr<SmuDialect> MakeDialect2400();
std::unique_ptr<SmuDialect> MakeDialectB2900();

std::unique_ptr<SmuDialect> MakeSmuDialect(SmuFamily family) {
  return family == SmuFamily::B2900 ? MakeDialectB2900() : MakeDialect2400();
}

std::string ScpiNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9E", value);
  return text;
}

std::vector<std::string> SourceListCommands(const std::vector<double>& amperes) {
  constexpr std::size_t kPerCommand = 100;
  std::vector<std::string> commands;
  for (std::size_t first = 0; first < amperes.size(); first += kPerCommand) {
    std::string line = first == 0 ? ":SOUR:LIST:CURR " : ":SOUR:LIST:CURR:APP ";
    const std::size_t end = std::min(amperes.size(), first + kPerCommand);
    for (std::size_t i = first; i < end; ++i) line += (i == first ? "" : ",") + ScpiNumber(amperes[i]);
    commands.push_back(std::move(line));
  }
  return commands;
}

}  // namespace galvo
