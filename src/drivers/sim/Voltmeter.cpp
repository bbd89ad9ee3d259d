#include "drivers/sim/Voltmeter.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "core/Rounding.h"

namespace galvo {

std::string VoltmeterDisplay(double volts) { return FormatFixed(static_cast<Extended>(volts) * 1000.0L, 4) + " mV"; }

// Replaced through a temporary file renamed over it, so a reader never sees
// half a line; not flushed to disk, as a display need not outlive a crash.
void Voltmeter::Show(double volts) {
  std::string line = VoltmeterDisplay(volts);
  if (line == shown_) return;
  shown_ = std::move(line);
  std::filesystem::path temporary = file_;
  temporary += ".new";
  std::error_code ec;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << shown_ << '\n';
    out.close();
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) std::filesystem::rename(temporary, file_, ec);
  if (!ec) {
    reported_.clear();
    return;
  }
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  std::filesystem::remove(file_, ignored);
  const std::string problem = "galvotrace simulator: the voltmeter cannot show its reading in " + file_.string() +
                              ": " + ec.message() + '\n';
  if (problem != reported_) std::fputs(problem.c_str(), stderr);
  reported_ = problem;
}

}  // namespace galvo
