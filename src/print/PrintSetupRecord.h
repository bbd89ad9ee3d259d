#pragma once
// The 52-byte record of the print dialog, kept from one print to the next.

#include <array>
#include <cstdint>

namespace galvo {

struct TPrintSetupRecord {
  static constexpr std::size_t kSize = 52;
  static constexpr std::uint32_t kReturnDc = 0x00000100;
  static constexpr std::uint32_t kNoPageNums = 0x00000008;
  static constexpr std::uint32_t kHidePrintToFile = 0x00100000;

  std::array<std::uint8_t, kSize> bytes{};

  // Zero-filled; structure size 52; owner the main window; flags return a
  // device context, offer no page numbers and hide the print-to-file box.
  static TPrintSetupRecord ForOwner(std::uint16_t ownerHandle) {
    TPrintSetupRecord r;
    r.bytes[0] = kSize;
    r.bytes[4] = static_cast<std::uint8_t>(ownerHandle);
    r.bytes[5] = static_cast<std::uint8_t>(ownerHandle >> 8);
    const std::uint32_t flags = kReturnDc | kNoPageNums | kHidePrintToFile;
    for (int i = 0; i < 4; ++i) r.bytes[12 + i] = static_cast<std::uint8_t>(flags >> (8 * i));
    return r;
  }
  std::uint32_t Flags() const {
    return bytes[12] | (std::uint32_t{bytes[13]} << 8) | (std::uint32_t{bytes[14]} << 16) |
           (std::uint32_t{bytes[15]} << 24);
  }
};

}  // namespace galvo
