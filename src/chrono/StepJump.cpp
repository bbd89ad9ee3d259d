#include "chrono/StepJump.h"

namespace galvo {
namespace {

// The double layer charges at a nearly constant rate for the first few
// points; a line through three of them averages their noise.
constexpr std::size_t kLinePoints = 3;

}  // namespace

std::optional<double> StepJump(const TCurve& curve) {
  if (curve.t.size() < kLinePoints + 1) return std::nullopt;
  double st = 0, sy = 0, stt = 0, sty = 0;
  for (std::size_t k = 1; k <= kLinePoints; ++k) {
    const double t = curve.t[k] - curve.t[0];
    st += t;
    sy += curve.y[k];
    stt += t * t;
    sty += t * curve.y[k];
  }
  const double n = kLinePoints;
  const double det = n * stt - st * st;
  if (!(det > 0)) return std::nullopt;
  const double atStart = (sy * stt - st * sty) / det;
  return atStart - curve.y[0];
}

std::optional<double> OhmicDrop(const TCurve& curve, const TCurrentStep& step, double sign) {
  if (step.amperes == step.amperesBefore) return std::nullopt;
  const std::optional<double> jump = StepJump(curve);
  if (!jump) return std::nullopt;
  return sign * *jump * static_cast<double>(step.amperes / (step.amperes - step.amperesBefore));
}

}  // namespace galvo
