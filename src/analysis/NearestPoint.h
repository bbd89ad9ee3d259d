#pragma once
// The point nearest in time to a pixel column: a bisection of 14 halvings
// over the indices, on reals, then a look at the two neighbours of its
// result. It reads at most 16 points whatever the length of the list and
// relies on ascending times; the pointer's row plays no part.

#include <cstddef>

#include "core/Real48.h"

namespace galvo {

class TDataPointList;
class TGraphView;

// The index of the point nearest to the time tc; the list holds at least
// one point. Between the steps every real is kept as a Real48; a neighbour
// replaces the bisection's result only when strictly nearer.
std::size_t NearestPointToTime(const TDataPointList& points, Extended tc);

// FindNearestPoint: the same for the time T(x) under column x of the graph.
std::size_t FindNearestPoint(const TDataPointList& points, const TGraphView& graph, int x);

}  // namespace galvo
