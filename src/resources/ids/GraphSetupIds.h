#pragma once
// GRAPH_SETUP.

namespace galvo::graph_setup_ids {

inline constexpr int kPartitionField = 101;
inline constexpr int kMarkTypeGroup = 102;
inline constexpr int kMarkNone = 103;
inline constexpr int kMarkDots = 104;
inline constexpr int kMarkDashLine = 105;
inline constexpr int kMarkSolidLine = 106;
inline constexpr int kLineButton = 107;
inline constexpr int kMarkButton = 108;
inline constexpr int kBackgroundButton = 109;
inline constexpr int kColoursGroup = 110;

}  // namespace galvo::graph_setup_ids
