#pragma once
// The 52-byte record of the print dialog, kept from one print to the next:
// what the dialog offers, and the print range the user chose there last.

#include <array>
#include <cstdint>

#include "platform/CommonDialogs.h"

namespace galvo {

struct TPrintSetupRecord {
  static constexpr std::size_t kSize = 52;
  static constexpr std::uint32_t kSelection = 0x00000001;
  static constexpr std::uint32_t kNoSelection = 0x00000004;
  static constexpr std::uint32_t kNoPageNums = 0x00000008;
  static constexpr std::uint32_t kReturnDc = 0x00000100;
  static constexpr std::uint32_t kHidePrintToFile = 0x00100000;
  static constexpr std::size_t kFlagsOffset = 12;

  std::array<std::uint8_t, kSize> bytes{};

  // Zero-filled; structure size 52; owner the main window; flags return a
  // device context, offer no page numbers and hide the print-to-file box.
  static TPrintSetupRecord ForOwner(std::uint16_t ownerHandle) {
    TPrintSetupRecord r;
    r.bytes[0] = kSize;
    r.bytes[4] = static_cast<std::uint8_t>(ownerHandle);
    r.bytes[5] = static_cast<std::uint8_t>(ownerHandle >> 8);
    r.SetFlags(kReturnDc | kNoPageNums | kHidePrintToFile);
    return r;
  }
  std::uint32_t Flags() const {
    return bytes[kFlagsOffset] | (std::uint32_t{bytes[kFlagsOffset + 1]} << 8) |
           (std::uint32_t{bytes[kFlagsOffset + 2]} << 16) | (std::uint32_t{bytes[kFlagsOffset + 3]} << 24);
  }
  void SetFlags(std::uint32_t flags) {
    for (std::size_t i = 0; i < 4; ++i) bytes[kFlagsOffset + i] = static_cast<std::uint8_t>(flags >> (8 * i));
  }

  // What the print dialog is asked for: the Selection range unless the
  // record forbids it, preselected when it was chosen last time.
  TPrintRequest Request() const {
    TPrintRequest request;
    request.offerSelection = (Flags() & kNoSelection) == 0;
    request.selection = (Flags() & kSelection) != 0;
    return request;
  }
  // The dialog's answer after OK: the range chosen stays in the flags.
  void Remember(const TPrintRequest& answered) {
    SetFlags(answered.selection ? Flags() | kSelection : Flags() & ~kSelection);
  }
};

}  // namespace galvo
