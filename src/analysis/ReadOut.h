#pragma once
// The read-out of a marked point in status fields 903 (time), 904
// (potential) and 905 (zero-based index), in the units and decimals of the
// axes.

#include <cstddef>

namespace galvo {

struct TAnalysisContext;

void ShowPointReadOut(const TAnalysisContext& c, std::size_t index);

}  // namespace galvo
