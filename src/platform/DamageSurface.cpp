#include "platform/DamageSurface.h"

#include <climits>
#include <utility>

namespace galvo {

TPen DamageSurface::SelectPen(const TPen& pen) {
  pen_ = pen;
  return target_.SelectPen(pen);
}

void DamageSurface::SetClip(const TRect& clip) {
  hasClip_ = true;
  clip_ = clip;
  target_.SetClip(clip);
}

void DamageSurface::ClearClip() {
  hasClip_ = false;
  target_.ClearClip();
}

// 64-bit corners: a line may run far outside the surface.
void DamageSurface::Damage(long long left, long long top, long long right, long long bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  long long l = std::max(left, 0LL), t = std::max(top, 0LL);
  long long r = std::min(right, static_cast<long long>(target_.Width()));
  long long b = std::min(bottom, static_cast<long long>(target_.Height()));
  if (hasClip_) {
    l = std::max(l, static_cast<long long>(clip_.left));
    t = std::max(t, static_cast<long long>(clip_.top));
    r = std::min(r, static_cast<long long>(clip_.right));
    b = std::min(b, static_cast<long long>(clip_.bottom));
  }
  if (l < r && t < b) damage_.Add({static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)});
}

// A pen of width w covers (w - 1) / 2 pixels before the line and w / 2
// after it, across and (at the ends) along; the end pixel is counted,
// though the line leaves it out.
void DamageSurface::LineTo(int x, int y) {
  const TPoint from = target_.CurrentPosition();
  target_.LineTo(x, y);
  if (pen_.style == PenStyle::Null) return;
  const int width = std::max(pen_.width, 1);
  const long long before = (width - 1) / 2, after = width / 2;
  Damage(std::min<long long>(from.x, x) - before, std::min<long long>(from.y, y) - before,
         std::max<long long>(from.x, x) + after + 1, std::max<long long>(from.y, y) + after + 1);
  damage_.SetOpenEnd(static_cast<int>(std::clamp<long long>(x - before, INT_MIN, INT_MAX)),
                     static_cast<int>(std::clamp<long long>(x + after + 1, INT_MIN, INT_MAX)));
}

void DamageSurface::Rectangle(const TRect& r) {
  target_.Rectangle(r);
  Damage(r.left, r.top, r.right, r.bottom);
}

void DamageSurface::FillRect(const TRect& r, TColour colour) {
  target_.FillRect(r, colour);
  Damage(r.left, r.top, r.right, r.bottom);
}

void DamageSurface::FrameRect(const TRect& r, TColour colour) {
  target_.FrameRect(r, colour);
  Damage(r.left, r.top, r.right, r.bottom);
}

void DamageSurface::InvertRect(const TRect& r) {
  target_.InvertRect(r);
  Damage(r.left, r.top, r.right, r.bottom);
}

void DamageSurface::DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) {
  target_.DrawTextInBox(box, text, align);
  Damage(box.left, box.top, box.right, box.bottom);
}

// Glyphs may reach a little beyond the text's extent (overhangs, accents):
// a line height more on every side covers them.
void DamageSurface::TextOut(int x, int y, std::string_view text) {
  target_.TextOut(x, y, text);
  const TPoint extent = target_.TextExtent(text);
  const long long margin = extent.y;
  Damage(x - margin, y - margin, static_cast<long long>(x) + extent.x + margin,
         static_cast<long long>(y) + extent.y + margin);
}

}  // namespace galvo
