#include "core/Rounding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace galvo {
namespace {

static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must be the 80-bit extended format");

constexpr Extended kTwoTo62 = 4611686018427387904.0L;
constexpr Extended kTwoTo53 = 9007199254740992.0L;
constexpr Extended kRoundingShift = 13835058055282163712.0L;  // 1.5 * 2^63, an even integer

}  // namespace

std::int64_t RoundHalfEven(Extended x) {
  // For |x| < 2^62, x + 1.5 * 2^63 lies in [2^63, 2^64), where the extended
  // format's step is exactly 1: the addition itself rounds x to an integer,
  // halves to even (the default rounding, which the program never changes),
  // and taking 1.5 * 2^63 off again is exact. This avoids the library's
  // rounding and the switching of the x87 control word that converting an
  // extended value to an integer needs; an integer below 2^53 goes through a
  // double exactly. NaN fails the first test.
  if (x > -kTwoTo62 && x < kTwoTo62) {
    const Extended rounded = (x + kRoundingShift) - kRoundingShift;
    if (rounded > -kTwoTo53 && rounded < kTwoTo53) return static_cast<std::int64_t>(static_cast<double>(rounded));
    return static_cast<std::int64_t>(rounded);
  }
  constexpr Extended kMax = 9223372036854775807.0L;   // 2^63 - 1, exact in Extended
  constexpr Extended kMin = -9223372036854775808.0L;  // -2^63
  if (std::isnan(x)) return 0;
  if (x >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (x <= kMin) return std::numeric_limits<std::int64_t>::min();
  // 2^62 <= |x| < 2^63, where halves still exist.
  return static_cast<std::int64_t>(std::rint(x));
}

namespace {

// x lies exactly halfway between two neighbours at `decimals` decimals:
// x * 10^d * 2 is an odd integer. Since 5^d is odd, that holds exactly when
// z = |x| * 2^(d+1) is an odd integer, which is exact to test in binary. From
// 2^64 on every extended value is an even integer (its step is 2 or more).
//
// For a tie the lower neighbour is T = (z * 5^d - 1) / 2 units of the last
// decimal, and since 5^d leaves 1 when divided by 4, T is even exactly when
// z leaves 1: then rounding to even went toward zero, not away from it.
bool IsTieRoundedToEvenTowardZero(Extended x, int decimals) {
  const Extended z = std::fabs(std::ldexp(x, decimals + 1));
  constexpr Extended kTwoTo64 = 18446744073709551616.0L;
  if (!(z < kTwoTo64) || std::trunc(z) != z) return false;
  return (static_cast<std::uint64_t>(z) & 3) == 1;
}

// Adds one unit in the last written digit of a fixed-point text, carrying
// through nines (and a new leading digit), after any sign.
void AddOneInTheLastDigit(std::string& text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    char& c = text[i];
    if (c == '.') continue;
    if (c < '0' || c > '9') {
      text.insert(i + 1, 1, '1');
      return;
    }
    if (c != '9') {
      ++c;
      return;
    }
    c = '0';
  }
  text.insert(0, 1, '1');
}

// Enough for every value a file or a label holds; the whole range of
// Extended needs the large buffer below.
constexpr std::size_t kShortText = 96;

__extension__ typedef unsigned __int128 Wide;

constexpr int kMostIntegerDecimals = 19;  // 10^19 < 2^64

// The text of |x| below 2^64 with up to 19 decimals, rounded half away from
// zero, by integer arithmetic on the exact binary value: |x| = m / 2^shift
// with the 64-bit significand m, so |x| * 10^d = m * 10^d / 2^shift, whose
// numerator fits 128 bits. The library's conversion of an extended value
// goes through printf and is the whole cost of a text export otherwise.
// No text when x is out of that range.
std::optional<std::string> FormatByIntegers(Extended x, int decimals) {
  if (decimals > kMostIntegerDecimals) return std::nullopt;
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + sizeof significand,
              sizeof signAndExponent);
  const int biasedExponent = signAndExponent & 0x7FFF;
  // Denormals share the smallest normal exponent.
  const int shift = 16383 + 63 - (biasedExponent == 0 ? 1 : biasedExponent);
  if (shift < 0) return std::nullopt;  // 2^64 or more
  Wide scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const Wide scaled = Wide{significand} * scale;
  Wide units = 0;  // |x| * 10^d, rounded half away from zero
  if (shift == 0) {
    units = scaled;
  } else if (shift < 128) {
    units = scaled >> shift;
    if (((scaled >> (shift - 1)) & 1) != 0) ++units;  // the remainder is half or more
  } else if (shift == 128) {
    units = scaled >> 127;
  }  // beyond: less than half of the last decimal
  if (units >> 64) return std::nullopt;

  char digits[24];
  int count = 0;
  for (std::uint64_t v = static_cast<std::uint64_t>(units); v != 0 || count <= decimals; v /= 10)
    digits[count++] = static_cast<char>('0' + v % 10);
  std::string text;
  text.reserve(static_cast<std::size_t>(count) + 2);
  if (signAndExponent & 0x8000) text += '-';
  for (int i = count - 1; i >= 0; --i) {
    text += digits[i];
    if (i == decimals && decimals > 0) text += '.';
  }
  return text;
}

}  // namespace

std::string FormatFixed(Extended x, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
  if (x == 0) x = 0;  // a zero that came out of arithmetic as -0 is no negative value
  if (auto text = FormatByIntegers(x, decimals)) return *std::move(text);
  // to_chars rounds the exact binary value, ties to even, and never looks at
  // the locale. A tie it rounded toward zero gets the unit it lacks in its
  // last digit; moving x itself would not do, since here one step of x can
  // be half a unit of the last decimal or more.
  const bool addUnit = IsTieRoundedToEvenTowardZero(x, decimals);
  std::string text;
  // Most texts fit a small buffer on the stack.
  std::array<char, kShortText> shortText;
  const auto [shortEnd, shortEc] =
      std::to_chars(shortText.data(), shortText.data() + shortText.size(), x, std::chars_format::fixed, decimals);
  if (shortEc == std::errc()) {
    text.assign(shortText.data(), shortEnd);
  } else {
    // The largest Extended has 4933 integer digits.
    text.assign(4940 + static_cast<std::size_t>(decimals), '\0');
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return {};
    text.resize(static_cast<std::size_t>(end - text.data()));
  }
  if (addUnit) AddOneInTheLastDigit(text);
  return text;
}

}  // namespace galvo
