#pragma once
// A fixed-size field of 8-bit (Windows-1252) characters ended by a NUL.
// A field of N bytes holds at most N-1 characters; bytes after the NUL carry
// no meaning, are ignored on read and are carried unchanged when a whole
// record is copied.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace galvo {

template <std::size_t N>
struct FixedText {
  static_assert(N >= 1);
  static constexpr std::size_t kSize = N;
  static constexpr std::size_t kMaxLength = N - 1;

  std::array<char, N> bytes{};

  // The text up to the first NUL, at most N-1 characters even when a
  // damaged field holds no NUL.
  std::string Get() const {
    const auto* begin = bytes.data();
    const auto* end = std::find(begin, begin + kMaxLength, '\0');
    return std::string(begin, end);
  }

  // Stores at most N-1 characters and zero-fills the rest of the field.
  // Returns false when the text had to be cut.
  bool Set(std::string_view text) {
    const std::size_t n = std::min(text.size(), kMaxLength);
    bytes.fill('\0');
    std::memcpy(bytes.data(), text.data(), n);
    return n == text.size();
  }

  friend bool operator==(const FixedText&, const FixedText&) = default;
};

}  // namespace galvo
