#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>

#include "core/Rounding.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

// Both axis texts live in 21-byte fields.
constexpr std::size_t kAxisTextLength = 20;
// Significant digits beyond these add nothing to a Real48 (40 bits).
constexpr int kMostSignificantDigits = 14;

// "1.25E30", "-3E-7": no trailing zeros, the exponent without '+' or leading
// zeros, so that as many digits as possible fit; the readers accept this form.
std::string Scientific(Extended x, int significantDigits) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, significantDigits - 1);
  if (ec != std::errc()) return {};
  std::string text(buffer, end);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;  // nan, inf
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return mantissa + "E" + std::to_string(std::stoi(text.substr(e + 1)));
}

// The value with the axis's decimals when it fits the width; otherwise with
// fewer decimals; otherwise in scientific notation with as many significant
// digits as fit. Every form reads back as about the same value.
std::string FitNumber(Extended x, int decimals, std::size_t width) {
  for (int d = decimals; d >= 0; --d) {
    std::string text = FormatFixed(x, d);
    if (text.size() <= width) return text;
  }
  std::string text;
  for (int digits = kMostSignificantDigits; digits >= 1; --digits) {
    text = Scientific(x, digits);
    if (text.size() <= width) break;
  }
  return text;
}

}  // namespace

TAxisRangeTexts FormatAxisRange(Extended minimum, Extended maximum, const TAxisScale& scale) {
  const Extended multiplier = scale.unitMultiplier.Value();
  const std::size_t maxWidth =
      kAxisTextLength - std::min(kAxisTextLength - 1, scale.unitName.size() + 1);  // number, space, unit
  TAxisRangeTexts texts;
  texts.minText = FitNumber(minimum / multiplier, scale.decimals, kAxisTextLength);
  texts.maxText = FitNumber(maximum / multiplier, scale.decimals, maxWidth) + " " + scale.unitName;
  return texts;
}

}  // namespace galvo
