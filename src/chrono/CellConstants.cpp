#include "chrono/CellConstants.h"

#include <cmath>

#include "core/NumberText.h"
#include "core/RoundTripText.h"

namespace galvo {

std::optional<int> ParseCellElectrons(std::string_view text) {
  const std::optional<std::int32_t> n = ParseInteger(text);
  if (!n || *n < 1 || *n > kMostElectrons) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<double> ParsePositiveNumber(std::string_view text) {
  const std::optional<Extended> x = ParseDecimal(text);
  if (!x) return std::nullopt;
  const double value = static_cast<double>(*x);
  if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
  return value;
}

TCellConstantsRead ReadCellConstants(const TProgramConf& conf) {
  TCellConstantsRead read;
  TCellConstants constants;
  bool complete = true;
  const auto take = [&](std::string_view key, std::string_view rule, auto parse, auto& into) {
    const std::optional<TProgramConf::Entry> entry = conf.Find(key);
    if (!entry) {
      complete = false;
      return;
    }
    if (const auto value = parse(entry->value)) {
      into = *value;
      return;
    }
    complete = false;
    read.messages.push_back(conf.Where(*entry) + std::string(key) + " = " + entry->value + ": not " +
                            std::string(rule) + "; the value is ignored");
  };
  take(kCellElectronsKey, "a whole number from 1 to 10", ParseCellElectrons, constants.electrons);
  take(kCellAreaKey, "a positive number", ParsePositiveNumber, constants.areaCm2);
  take(kCellDiffusionKey, "a positive number", ParsePositiveNumber, constants.diffusionCm2PerS);
  if (complete) read.constants = constants;
  return read;
}

void SetCellConstants(TProgramConf& conf, const TCellConstants& constants) {
  conf.Set(kCellElectronsKey, std::to_string(constants.electrons));
  conf.Set(kCellAreaKey, FormatRoundTrip(constants.areaCm2));
  conf.Set(kCellDiffusionKey, FormatRoundTrip(constants.diffusionCm2PerS));
}

std::string CellConstantsText(const TCellConstants& constants) {
  return "n = " + std::to_string(constants.electrons) + ", A = " + FormatRoundTrip(constants.areaCm2) +
         " cm2, D = " + FormatRoundTrip(constants.diffusionCm2PerS) + " cm2/s";
}

}  // namespace galvo
