#pragma once
// CELL_CONSTANTS.

namespace galvo::cell_constants_ids {

inline constexpr int kElectrons = 101;
inline constexpr int kArea = 102;
inline constexpr int kDiffusion = 103;

}  // namespace galvo::cell_constants_ids
