#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace galvo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view SkipSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Strips an optional sign; true when it was '-'.
bool TakeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// A decimal exponent far beyond every range is kept at this size, so that a
// long run of exponent digits cannot overflow the count.
constexpr std::int64_t kExponentCap = 1'000'000;

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  text = SkipSpaces(text);
  const bool negative = TakeSign(text);
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The magnitude may reach 2^31 for the smallest negative number.
  const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
  std::int64_t magnitude = 0;
  for (const char c : text) {
    const int digit = base == 16 ? HexDigit(c) : (IsDigit(c) ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<Extended> ParseDecimal(std::string_view text) { return ParseDecimal(text, DecimalSyntax{}); }

std::optional<Extended> ParseDecimal(std::string_view text, const DecimalSyntax& syntax) {
  if (syntax.leadingSpaces) text = SkipSpaces(text);
  const bool negative = TakeSign(text);
  const std::string_view number = text;  // what the conversion reads, sign excepted

  std::size_t i = 0;
  std::size_t digits = 0;
  std::size_t integerDigits = 0;  // before the point, leading zeros excepted
  std::int64_t leadingFractionZeros = 0;
  bool seenNonZero = false;
  bool seenPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (!IsDigit(c)) break;
    ++digits;
    if (c != '0') seenNonZero = true;
    if (!seenPoint && seenNonZero) ++integerDigits;
    if (seenPoint && !seenNonZero) ++leadingFractionZeros;
  }
  if (digits == 0 && !(seenPoint && syntax.lonePoint)) return std::nullopt;

  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    const std::size_t start = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
    }
    if (i == start) return std::nullopt;
    if (exponentNegative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  if (syntax.exponentBound != 0 && (exponent <= -syntax.exponentBound || exponent >= syntax.exponentBound)) {
    return std::nullopt;
  }

  const Extended zero = negative ? -0.0L : 0.0L;
  if (!seenNonZero) return zero;
  Extended value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // The first significant digit stands at 10^order (order within one).
    const std::int64_t order =
        (integerDigits > 0 ? static_cast<std::int64_t>(integerDigits) - 1 : -leadingFractionZeros - 1) + exponent;
    if (order > 0) return std::nullopt;
    return zero;
  }
  if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::string CommasAsPoints(std::string_view text) {
  std::string points(text);
  for (char& c : points)
    if (c == ',') c = '.';
  return points;
}

}  // namespace galvo
