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

constexpr std::array<Wide, kMostIntegerDecimals + 1> kPowersOfTen = [] {
  std::array<Wide, kMostIntegerDecimals + 1> p{};
  Wide v = 1;
  for (auto& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

// The text of |x| = significand / 2^shift with up to 19 decimals, rounded
// half away from zero, by integer arithmetic on the exact binary value:
// |x| * 10^d = significand * 10^d / 2^shift, whose numerator fits 128 bits.
// The library's conversion of an extended value goes through printf and is
// the whole cost of a text export otherwise. No text from 2^64 on.
char* WriteFixedBits(char* at, bool negative, std::uint64_t significand, int shift, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMostIntegerDecimals || shift < 0) return nullptr;
  const Wide scaled = Wide{significand} * kPowersOfTen[static_cast<std::size_t>(decimals)];
  Wide units = 0;  // |x| * 10^d, rounded half away from zero
  if (shift == 0) {
    units = scaled;
  } else if (shift < 128) {
    units = scaled >> shift;
    if (((scaled >> (shift - 1)) & 1) != 0) ++units;  // the remainder is half or more
  } else if (shift == 128) {
    units = scaled >> 127;
  }  // beyond: less than half of the last decimal
  if (units >> 64) return nullptr;

  // At least one digit before the point; digits from the right.
  char digits[24];
  int count = 0;
  for (std::uint64_t v = static_cast<std::uint64_t>(units); v != 0 || count <= decimals; v /= 10)
    digits[count++] = static_cast<char>('0' + v % 10);
  if (negative) *at++ = '-';
  for (int i = count - 1; i >= decimals; --i) *at++ = digits[i];
  if (decimals > 0) {
    *at++ = '.';
    for (int i = decimals - 1; i >= 0; --i) *at++ = digits[i];
  }
  return at;
}

}  // namespace

char* WriteFixed(char* at, Extended x, int decimals) {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + sizeof significand,
              sizeof signAndExponent);
  const int biasedExponent = signAndExponent & 0x7FFF;
  if (biasedExponent == 0x7FFF) return nullptr;  // infinity, NaN
  // A zero that came out of arithmetic as -0 is no negative value.
  const bool negative = (signAndExponent & 0x8000) != 0 && (biasedExponent != 0 || significand != 0);
  // Denormals share the smallest normal exponent.
  const int shift = 16383 + 63 - (biasedExponent == 0 ? 1 : biasedExponent);
  return WriteFixedBits(at, negative, significand, shift, decimals);
}

// Straight from the six bytes: value = (2^39 + fraction) * 2^(e - 168), so
// with the 40 bits at the top of 64 the binary point lies 192 - e places
// to the left. No trip through the extended format and memory.
char* WriteFixed(char* at, const Real48& value, int decimals) {
  const Real48::Bytes& b = value.bytes();
  if (b[0] == 0) return WriteFixedBits(at, false, 0, 0, decimals);
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | b[static_cast<std::size_t>(i)];
  const bool negative = (fraction >> 39) != 0;
  fraction &= (std::uint64_t{1} << 39) - 1;
  const std::uint64_t significand = ((std::uint64_t{1} << 39) | fraction) << 24;
  return WriteFixedBits(at, negative, significand, 192 - b[0], decimals);
}

std::string FormatFixed(Extended x, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
  if (x == 0) x = 0;  // a zero that came out of arithmetic as -0 is no negative value
  char fast[kFixedTextMax];
  if (char* end = WriteFixed(fast, x, decimals)) return std::string(fast, static_cast<std::size_t>(end - fast));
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
