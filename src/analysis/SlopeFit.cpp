#include "analysis/SlopeFit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Rounding.h"
#include "data/DataPoint.h"

namespace galvo {
namespace {

Extended Stored(Extended x) { return RoundToReal48Saturating(x); }

// A[r][c] with rows and columns numbered from 1 as the elimination is written.
struct TAugmented {
  Extended a[2][3]{};
  Extended& at(int row, int column) { return a[row - 1][column - 1]; }
};

}  // namespace

std::optional<TSlopeFit> FitSlope(const TDataPointList& points, std::size_t first, std::size_t second) {
  const std::size_t lo = std::min(first, second);
  const std::size_t hi = std::max(first, second);
  const Extended n = Stored(static_cast<Extended>(hi - lo + 1));

  TAugmented A;
  // A stretch whose points all share one time has no slope. The elimination
  // finds a zero pivot then only when the rounding happens to cancel
  // exactly (at t = 1 it does, at t = 5 it does not and would divide by a
  // rounding residue), so the stretch is looked at directly.
  const Real48 firstTime = points[lo].time;
  bool oneTime = true;
  for (std::size_t k = lo; k <= hi; ++k) {
    const Extended t = points[k].time.Value();
    const Extended u = points[k].potential.Value();
    const Extended t2 = Stored(t * t);
    A.at(1, 1) = Stored(A.at(1, 1) + t2);
    A.at(1, 2) = Stored(A.at(1, 2) + t);
    A.at(1, 3) = Stored(A.at(1, 3) + u * t);
    A.at(2, 1) = Stored(A.at(2, 1) + t);
    A.at(2, 2) = Stored(A.at(2, 2) + 1);
    A.at(2, 3) = Stored(A.at(2, 3) + u);
    oneTime = oneTime && points[k].time == firstTime;
  }
  if (oneTime) return std::nullopt;

  TSlopeFit fit;
  fit.meanPotential = Real48::FromValueSaturating(A.at(2, 3) / n);
  fit.meanTime = Real48::FromValueSaturating(A.at(1, 2) / n);

  for (int c = 1; c <= 2; ++c) {
    int p = c;
    Extended m = A.at(c, c);
    for (int r = c + 1; r <= 2; ++r)
      if (std::fabs(A.at(r, c)) >= std::fabs(m)) {  // a tie goes to the later row
        m = A.at(r, c);
        p = r;
      }
    if (m == 0) return std::nullopt;
    // With the pivot entry set to m - 1, the one update below divides row c
    // by m and removes column c from the other row.
    A.at(p, c) = A.at(c, c);
    A.at(c, c) = Stored(m - 1);
    for (int k = c + 1; k <= 3; ++k) {
      std::swap(A.at(p, k), A.at(c, k));
      const Extended f = Stored(A.at(c, k) / m);
      for (int r = 1; r <= 2; ++r) A.at(r, k) = Stored(A.at(r, k) - f * A.at(r, c));
    }
  }
  fit.slope = Real48::FromValueSaturating(A.at(1, 3));
  return fit;
}

std::string SlopeText(const TSlopeFit& fit) {
  return FormatFixed(fit.slope.Value() * 1000, 2) + " mV/s   " + FormatFixed(fit.meanPotential.Value() * 1000, 1) +
         " mV   " + FormatFixed(fit.meanTime.Value(), 2) + " s";
}

}  // namespace galvo
