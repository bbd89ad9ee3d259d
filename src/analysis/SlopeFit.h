#pragma once
// The least-squares line u = a t + b through the measured points from one
// mark to the other, both included: the normal equations in a 2 x 3
// augmented matrix, solved by Gauss-Jordan elimination with partial
// pivoting. Every element is kept as a Real48 after each operation.

#include <cstddef>
#include <optional>
#include <string>

#include "core/Real48.h"

namespace galvo {

class TDataPointList;

struct TSlopeFit {
  Real48 slope;          // a, volts per second
  Real48 meanPotential;  // volts
  Real48 meanTime;       // seconds
};

// The fit of the points first..second (in either order; at least two
// indices apart by one). None when the stretch has no slope: every point at
// one time, which the elimination meets as a zero pivot.
std::optional<TSlopeFit> FitSlope(const TDataPointList& points, std::size_t first, std::size_t second);

// The read-out of status field 906: "1.23 mV/s   -250.0 mV   12.50 s", the
// units fixed whatever the axes show, '.' as the decimal point always.
std::string SlopeText(const TSlopeFit& fit);

}  // namespace galvo
