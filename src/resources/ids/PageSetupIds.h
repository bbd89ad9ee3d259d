#pragma once
// PAGE_SETUP.

namespace galvo::page_setup_ids {

inline constexpr int kWidthField = 101;
inline constexpr int kHeightField = 102;
inline constexpr int kLeftField = 103;
inline constexpr int kTopField = 104;
inline constexpr int kFontButton = 105;
inline constexpr int kLineColourButton = 106;

}  // namespace galvo::page_setup_ids
