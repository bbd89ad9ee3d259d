#include "chrono/TransitionReport.h"

#include <charconv>
#include <cmath>

#include "core/Rounding.h"

namespace galvo {
namespace {

// Fixed-point text with `digits` significant digits (no fewer decimals than 0).
std::string Significant(Extended x, int digits) {
  if (!(x != 0) || !std::isfinite(x)) return FormatFixed(x, digits - 1);
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(x))));
  return FormatFixed(x, std::max(0, digits - 1 - magnitude));
}

constexpr Extended kMilliMolarPerMolPerCm3 = 1e6L;  // 1 mol/cm3 is 10^6 mmol/L

}  // namespace

std::string TransitionTimeText(Extended tau) { return Significant(tau, 4) + " s"; }

std::string ScientificText(Extended x) {
  char buffer[48];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(x), std::chars_format::scientific, 3);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string TransitionReport(const TTransition& transition, Extended amperes,
                             const std::optional<TCellConstants>& cell) {
  const Extended itau = std::fabs(amperes) * std::sqrt(transition.tau);
  std::string text = "Transition time: " + TransitionTimeText(transition.tau) + "\n";
  text += "E(tau/4): " + FormatFixed(transition.quarterPotential, 4) + " V\n";
  text += "i tau^1/2: " + ScientificText(itau) + " A s^1/2\n";
  if (cell) {
    const Extended c =
        SandConcentration(amperes, transition.tau, cell->electrons, cell->areaCm2, cell->diffusionCm2PerS);
    text += "Concentration: " + Significant(c * kMilliMolarPerMolPerCm3, 3) + " mM (Sand; " + CellConstantsText(*cell) +
            ")\n";
  }
  text += "Method: " + std::string(kTransitionMethod);
  return text;
}

std::string NoTransitionReport(NoTransition reason) {
  return "No transition found: " + std::string(NoTransitionText(reason));
}

}  // namespace galvo
