#include "graph/GraphMapping.h"

#include <algorithm>
#include <cmath>

#include "units/AxisScale.h"

namespace galvo {

int LimitedPixel(std::int64_t origin, Extended offset) {
  const std::int64_t clampedOrigin = std::clamp<std::int64_t>(origin, -mapping_detail::kReach, mapping_detail::kReach);
  return mapping_detail::PixelAt(static_cast<int>(clampedOrigin), offset);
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
  timeMinValue_ = static_cast<double>(timeMin_.Value());
  potentialMinValue_ = static_cast<double>(potentialMin_.Value());
  xScaleValue_ = static_cast<double>(xScale_.Value());
  yScaleValue_ = static_cast<double>(yScale_.Value());
  SetOrigins();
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
