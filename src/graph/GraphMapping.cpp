#include "graph/GraphMapping.h"

#include <algorithm>
#include <cmath>

#include "core/Rounding.h"
#include "units/AxisScale.h"

namespace galvo {

int LimitedPixel(std::int64_t origin, Extended offset) {
  if (std::isnan(offset)) return kPixelLimit;
  // RoundHalfEven saturates at the int64 range; cutting the offset down to a
  // few times the pixel range first keeps the sum free of overflow without
  // changing the limited result.
  constexpr std::int64_t kReach = 4 * std::int64_t{kPixelLimit};
  const std::int64_t step = std::clamp<std::int64_t>(RoundHalfEven(offset), -kReach, kReach);
  const std::int64_t clampedOrigin = std::clamp<std::int64_t>(origin, -kReach, kReach);
  return static_cast<int>(std::clamp<std::int64_t>(clampedOrigin + step, -kPixelLimit, kPixelLimit));
}

TGraphMapping::TGraphMapping(const TRect& rect, const TAxisScale& time, const TAxisScale& potential)
    : rect_(rect),
      timeMin_(time.minimum),
      timeMax_(time.maximum),
      potentialMin_(potential.minimum),
      potentialMax_(potential.maximum) {
  const Extended width = static_cast<Extended>(rect.right) - rect.left;
  const Extended height = static_cast<Extended>(rect.bottom) - rect.top;
  xScale_ = Real48::FromValueSaturating(width / (timeMax_.Value() - timeMin_.Value()));
  yScale_ = Real48::FromValueSaturating(height / (potentialMax_.Value() - potentialMin_.Value()));
}

int TGraphMapping::X(Extended t) const {
  return LimitedPixel(rect_.left, (t - timeMin_.Value()) * xScale_.Value());
}

int TGraphMapping::Y(Extended u) const {
  // bottom - R(p) equals bottom + R(-p): rounding halves to even is symmetric.
  return LimitedPixel(rect_.bottom, -((u - potentialMin_.Value()) * yScale_.Value()));
}

Extended TGraphMapping::T(int x) const {
  const Extended width = static_cast<Extended>(rect_.right) - rect_.left;
  if (width == 0) return timeMin_.Value();  // no rectangle yet
  return timeMin_.Value() + (static_cast<Extended>(x) - rect_.left) / width * (timeMax_.Value() - timeMin_.Value());
}

Extended TGraphMapping::U(int y) const {
  const Extended height = static_cast<Extended>(rect_.bottom) - rect_.top;
  if (height == 0) return potentialMin_.Value();
  return potentialMin_.Value() +
         (static_cast<Extended>(rect_.bottom) - y) / height * (potentialMax_.Value() - potentialMin_.Value());
}

}  // namespace galvo
