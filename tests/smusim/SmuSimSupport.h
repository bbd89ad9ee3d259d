#pragma once
// Small helpers for the simulator's tests: an instrument on the manual clock,
// a line's reply without its terminator, the code of the next queued error.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "SimulatedSmu.h"

namespace galvo::smusim::test {

inline TSimOptions OptionsFor(Model model, std::optional<double> ohms = std::nullopt) {
  TSimOptions options;
  options.model = model;
  options.resistorOhms = ohms;
  return options;
}

// The reply to one line (several response messages joined by LF), without
// the last LF.
inline std::string Ask(TSmuInstrument& smu, std::string_view line) {
  std::string reply = smu.Execute(line);
  if (!reply.empty() && reply.back() == '\n') reply.pop_back();
  return reply;
}

// The next error's number (0 for none).
inline int NextError(TSmuInstrument& smu) { return std::stoi(Ask(smu, ":SYST:ERR?")); }

// The numbers of a comma-separated reply.
inline std::vector<double> Numbers(const std::string& text) {
  std::vector<double> numbers;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) numbers.push_back(std::stod(item));
  return numbers;
}

}  // namespace galvo::smusim::test
