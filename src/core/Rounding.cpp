#include "core/Rounding.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace galvo {

std::int64_t RoundHalfEven(Extended x) {
  // 2^63 - 1 need not exist in Extended; the nearest value that does is
  // 2^63 - 1 or 2^63, and every x below it rounds to an integer that fits.
  // NaN fails every comparison.
  constexpr Extended kMax = 9223372036854775807.0L;
  constexpr Extended kMin = -9223372036854775808.0L;  // -2^63, exact in every binary format
  if (std::isnan(x)) return 0;
  if (x >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (x <= kMin) return std::numeric_limits<std::int64_t>::min();
  // rint rounds by the current rounding: to nearest with halves to even,
  // the default, which the program never changes.
  return static_cast<std::int64_t>(std::rint(x));
}

namespace {

// x lies exactly halfway between two neighbours at `decimals` decimals:
// x * 10^d * 2 is an odd integer. Since 5^d is odd, that holds exactly when
// z = x * 2^(d+1) is an odd integer, which is exact to test in binary
// (scaling by a power of two and fmod are exact).
bool IsDecimalTie(Extended x, int decimals) {
  const Extended z = std::fabs(std::ldexp(x, decimals + 1));
  return std::isfinite(z) && std::fmod(z, 2.0L) == 1.0L;
}

// Enough for every value a file or a label holds; the whole range of
// Extended needs the large buffer below.
constexpr std::size_t kShortText = 96;

// An unsigned 128-bit integer, as much of one as the texts below need.
struct TWide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

TWide Multiply(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;
  const std::uint64_t ll = (a & kLow32) * (b & kLow32);
  const std::uint64_t lh = (a & kLow32) * (b >> 32);
  const std::uint64_t hl = (a >> 32) * (b & kLow32);
  const std::uint64_t hh = (a >> 32) * (b >> 32);
  const std::uint64_t middle = (ll >> 32) + (lh & kLow32) + (hl & kLow32);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & kLow32)};
}

// v / 2^shift rounded down, for 0 <= shift < 128.
TWide ShiftRight(TWide v, int shift) {
  if (shift == 0) return v;
  if (shift >= 64) return {0, v.high >> (shift - 64)};
  return {v.high >> shift, (v.low >> shift) | (v.high << (64 - shift))};
}

// Bit `index` of v, 0 <= index < 128.
bool BitOf(TWide v, int index) { return ((index >= 64 ? v.high >> (index - 64) : v.low >> index) & 1) != 0; }

constexpr int kMostIntegerDecimals = 19;  // 10^19 < 2^64
constexpr Extended kTwoTo64 = 18446744073709551616.0L;
constexpr Extended kTwoToMinus65 = 2.710505431213761085018632002174854278564453125e-20L;

// A magnitude as m / 2^shift with 2^63 <= m < 2^64.
struct TBinary {
  std::uint64_t significand = 0;
  int shift = 0;
};

// For 2^-65 <= magnitude < 2^64, from the nearest double and the rest it
// leaves, which a double holds exactly as Extended has at most 64
// significant bits: m is the double's 53 bits moved up by 11, plus the rest
// in units of m's last bit (modulo 2^64: the rest may be negative). Where
// the double rounded up to a power of two, the magnitude lies in the binade
// below, and the double's significand is taken one bit longer.
TBinary BinaryOf(Extended magnitude) {
  constexpr int kFractionBits = 52;
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
  constexpr int kExtra = 63 - kFractionBits;
  const double high = static_cast<double>(magnitude);
  const double low = static_cast<double>(magnitude - static_cast<Extended>(high));
  const auto highBits = std::bit_cast<std::uint64_t>(high);
  int exponent = static_cast<int>(highBits >> kFractionBits);  // biased by 1023; high is normal
  std::uint64_t top = (highBits & kFractionMask) | (std::uint64_t{1} << kFractionBits);
  if (low < 0 && top == std::uint64_t{1} << kFractionBits) {
    top <<= 1;
    --exponent;
  }
  std::uint64_t rest = 0;
  if (low != 0) {
    // low = its significand * 2^(its exponent - 1075), a multiple of m's
    // last bit, 2^(exponent - 1075 - 11), and below 2^11 of them.
    const auto lowBits = std::bit_cast<std::uint64_t>(low);
    const int lowExponent = static_cast<int>((lowBits >> kFractionBits) & 0x7FF);
    const std::uint64_t lowSignificand = (lowBits & kFractionMask) | (std::uint64_t{1} << kFractionBits);
    const int by = lowExponent - exponent + kExtra;
    rest = by >= 0 ? lowSignificand << by : lowSignificand >> -by;
    if (low < 0) rest = 0 - rest;
  }
  return {(top << kExtra) + rest, 1023 + kFractionBits + kExtra - exponent};
}

// The text of |x| = significand / 2^shift with up to 19 decimals, rounded
// half away from zero, by integer arithmetic on the exact binary value:
// |x| * 10^d = significand * 10^d / 2^shift, whose numerator fits 128 bits.
// The library's conversion of an extended value goes through printf and is
// the whole cost of a text export otherwise. No text when the rounded units
// do not fit 64 bits.
char* WriteFixedBits(char* at, bool negative, std::uint64_t significand, int shift, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMostIntegerDecimals || shift < 0) return nullptr;
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const TWide scaled = Multiply(significand, scale);
  std::uint64_t units = 0;  // |x| * 10^d, rounded half away from zero
  if (shift == 0) {
    if (scaled.high != 0) return nullptr;
    units = scaled.low;
  } else if (shift <= 128) {
    const TWide whole = shift < 128 ? ShiftRight(scaled, shift) : TWide{};
    if (whole.high != 0) return nullptr;
    units = whole.low;
    if (BitOf(scaled, shift - 1)) {  // the remainder is half or more
      if (units == std::numeric_limits<std::uint64_t>::max()) return nullptr;
      ++units;
    }
  }  // beyond: less than half of the last decimal

  // At least one digit before the point; digits from the right.
  char digits[24];
  int count = 0;
  for (std::uint64_t v = units; v != 0 || count <= decimals; v /= 10) digits[count++] = static_cast<char>('0' + v % 10);
  if (negative) *at++ = '-';
  for (int i = count - 1; i >= decimals; --i) *at++ = digits[i];
  if (decimals > 0) {
    *at++ = '.';
    for (int i = decimals - 1; i >= 0; --i) *at++ = digits[i];
  }
  return at;
}

// x by to_chars, which writes the exact binary value rounded ties to even
// and never looks at the locale. Most texts fit a small buffer on the
// stack, so a text export does not allocate the buffer the largest value
// needs for each number it writes.
std::string ToCharsFixed(Extended x, int decimals) {
  std::array<char, kShortText> shortText;
  const auto [shortEnd, shortEc] =
      std::to_chars(shortText.data(), shortText.data() + shortText.size(), x, std::chars_format::fixed, decimals);
  if (shortEc == std::errc()) return std::string(shortText.data(), shortEnd);
  // The largest Extended has max_exponent10 + 1 integer digits; a sign and
  // a point come with them.
  constexpr auto kLongestWhole = static_cast<std::size_t>(std::numeric_limits<Extended>::max_exponent10) + 8;
  std::string text(kLongestWhole + static_cast<std::size_t>(decimals), '\0');
  const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return {};
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

// The exact text of a tie, one decimal longer than wanted and ending in its
// 5, rounded away from zero: the 5 goes and the digits before it go up by one.
void RoundTieAwayFromZero(std::string& text) {
  text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  for (std::size_t i = text.size(); i-- > 0;) {
    char& c = text[i];
    if (c == '.') continue;
    if (c == '-') break;
    if (c != '9') {
      ++c;
      return;
    }
    c = '0';
  }
  text.insert(text.starts_with('-') ? 1 : 0, 1, '1');  // 9.5 -> 10
}

}  // namespace

char* WriteFixed(char* at, Extended x, int decimals) {
  if (std::numeric_limits<Extended>::digits > 64 || !std::isfinite(x)) return nullptr;
  const Extended magnitude = std::fabs(x);
  if (!(magnitude < kTwoTo64)) return nullptr;
  // A zero that came out of arithmetic as -0 is no negative value.
  const bool negative = std::signbit(x) && x != 0;
  TBinary binary{0, 129};  // below 2^-65: less than half of the 19th decimal
  if (magnitude >= kTwoToMinus65) binary = BinaryOf(magnitude);
  return WriteFixedBits(at, negative, binary.significand, binary.shift, decimals);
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
  // A tie has exactly one decimal more, a 5, which to_chars writes exactly.
  if (IsDecimalTie(x, decimals)) {
    std::string text = ToCharsFixed(x, decimals + 1);
    if (!text.empty()) RoundTieAwayFromZero(text);
    return text;
  }
  return ToCharsFixed(x, decimals);
}

}  // namespace galvo
