#pragma once
// 16-bit numbers as they lie in the files: two bytes, low byte first, at any
// offset. Keeping them as bytes lets a record with such fields keep
// alignment 1, so its memory is its file layout.

#include <array>
#include <cstdint>
#include <type_traits>

namespace galvo {

template <typename T>
struct LittleEndian16 {
  static_assert(std::is_integral_v<T> && sizeof(T) == 2);

  std::array<std::uint8_t, 2> bytes{};

  static constexpr LittleEndian16 Of(T value) {
    LittleEndian16 v;
    v.Set(value);
    return v;
  }
  constexpr T Get() const { return static_cast<T>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8))); }
  constexpr void Set(T value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<std::uint8_t>(u & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(u >> 8);
  }

  friend constexpr bool operator==(const LittleEndian16&, const LittleEndian16&) = default;
};

using LeU16 = LittleEndian16<std::uint16_t>;
using LeI16 = LittleEndian16<std::int16_t>;
static_assert(sizeof(LeU16) == 2 && alignof(LeU16) == 1);
static_assert(LeI16::Of(-12).Get() == -12 && LeU16::Of(0xABCD).bytes[0] == 0xCD);

}  // namespace galvo
