#include "drivers/sim/Voltmeter.h"

#include <cstdio>
#include <span>

#include "core/FileIo.h"
#include "core/Rounding.h"

namespace galvo {

std::string VoltmeterDisplay(double volts) { return FormatFixed(static_cast<Extended>(volts) * 1000.0L, 4) + " mV"; }

void Voltmeter::Show(double volts) {
  std::string line = VoltmeterDisplay(volts);
  if (line == shown_) return;
  shown_ = std::move(line);
  const std::string text = shown_ + '\n';
  const IoStatus status = WriteFileSafely(
      file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (status.ok()) {
    reported_.clear();
    return;
  }
  std::error_code ec;
  std::filesystem::remove(file_, ec);
  const std::string problem = "galvotrace simulator: the voltmeter cannot show its reading: " + status.text + '\n';
  if (problem != reported_) std::fputs(problem.c_str(), stderr);
  reported_ = problem;
}

}  // namespace galvo
