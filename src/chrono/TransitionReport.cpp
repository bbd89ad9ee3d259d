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

namespace {

std::string ConcentrationLine(Extended amperes, Extended before, Extended through, const TCellConstants& cell) {
  const auto sand = [&](Extended tau) {
    return SandConcentration(amperes, tau, cell.electrons, cell.areaCm2, cell.diffusionCm2PerS);
  };
  const Extended c = sand(through) - sand(before);
  return "Concentration: " + Significant(c * kMilliMolarPerMolPerCm3, 3) + " mM (Sand; " + CellConstantsText(cell) +
         ")\n";
}

std::string QualityLines(const TTransition& t) {
  std::string text = "Fit residual: " + Significant(t.residual * 1000, 2) + " mV";
  if (t.tangentTau) text += "; tangents: " + TransitionTimeText(*t.tangentTau);
  text += "\n";
  if (t.ohmicDrop)
    text += "Ohmic drop: " + FormatFixed(*t.ohmicDrop, 4) +
            " V; E(tau/4) without it: " + FormatFixed(t.quarterPotential - *t.ohmicDrop, 4) + " V\n";
  return text;
}

}  // namespace

std::string TransitionReport(std::span<const TTransition> transitions, Extended amperes,
                             const std::optional<TCellConstants>& cell) {
  std::string text;
  Extended before = 0;  // the taus of the transitions before, summed
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const TTransition& t = transitions[i];
    const Extended itau = std::fabs(amperes) * std::sqrt(t.tau);
    if (i == 0)
      text += "Transition time: " + TransitionTimeText(t.tau) + "\n";
    else
      text += "\nTransition " + std::to_string(i + 1) + ", from the one before: " + TransitionTimeText(t.tau) + "\n";
    text += "E(tau/4): " + FormatFixed(t.quarterPotential, 4) + " V\n";
    text += "i tau^1/2: " + ScientificText(itau) + " A s^1/2\n";
    if (cell) text += ConcentrationLine(amperes, before, before + t.tau, *cell);
    if (i == 0) text += "Method: " + std::string(kTransitionMethod) + "\n";
    text += QualityLines(t);
    before += t.tau;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::string NoTransitionReport(NoTransition reason) {
  return "No transition found: " + std::string(NoTransitionText(reason));
}

}  // namespace galvo
