#pragma once
// A colour as stored in files: red, green, blue, then a zero byte.

#include <cstdint>

namespace galvo {

struct TColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t zero = 0;

  static constexpr TColour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 0}; }
  // 0xAARRGGBB with opaque alpha, the pixel format of drawing surfaces.
  constexpr std::uint32_t Argb() const {
    return 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
  }
  friend constexpr bool operator==(const TColour&, const TColour&) = default;
};
static_assert(sizeof(TColour) == 4);

namespace colours {
inline constexpr TColour kBlack = TColour::Rgb(0, 0, 0);
inline constexpr TColour kWhite = TColour::Rgb(255, 255, 255);
inline constexpr TColour kRed = TColour::Rgb(255, 0, 0);
inline constexpr TColour kGrey = TColour::Rgb(128, 128, 128);
// The desktop's button-face and window colours, as the classic light scheme has them.
inline constexpr TColour kButtonFace = TColour::Rgb(192, 192, 192);
inline constexpr TColour kWindow = TColour::Rgb(255, 255, 255);
}  // namespace colours

// The desktop's own colours where the window shows them: the face of its
// buttons and the background of window texts. Each host asks its desktop;
// the classic light scheme stands where there is none.
struct TDesktopColours {
  TColour buttonFace = colours::kButtonFace;
  TColour window = colours::kWindow;
  friend constexpr bool operator==(const TDesktopColours&, const TDesktopColours&) = default;
};

}  // namespace galvo
