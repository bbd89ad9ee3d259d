#pragma once
// What drawing on a window surface changed, so that only that much of the
// window is shown again: a surface that passes every operation on to the one
// that draws and widens a damaged rectangle by the pixels the operation can
// reach (within the clip and the surface). The rectangle may be larger than
// what changed, never smaller: whatever was drawn reaches the screen.

#include <algorithm>
#include <utility>

#include "platform/Surface.h"

namespace galvo {

// The smallest rectangle holding every damaged area since the last Take.
// It also knows where a curve drawn segment by segment goes on: the columns
// its next segment from the pen's position draws into again.
class TDamage {
 public:
  void Add(const TRect& r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    grown_ = true;
    if (Empty()) {
      area_ = r;
      return;
    }
    area_ = {std::min(area_.left, r.left), std::min(area_.top, r.top), std::max(area_.right, r.right),
             std::max(area_.bottom, r.bottom)};
  }
  bool Empty() const { return area_.left >= area_.right; }
  const TRect& Area() const { return area_; }
  // The area, leaving nothing damaged.
  TRect Take() {
    const TRect r = area_;
    area_ = {};
    return r;
  }
  // Columns left .. right (exclusive) that the curve's next segment will
  // draw into again.
  void SetOpenEnd(int left, int right) {
    openLeft_ = left;
    openRight_ = right;
  }
  // The area but the curve's open end when that is its right edge and the
  // drawing went on since the last call: those columns stay damaged, to be
  // shown with the segments that follow (an empty rectangle when they are
  // all there is). Shown this way, the pieces of a curve growing to the
  // right never overlap, so the display need not be waited for before the
  // next piece is drawn over what it last read. Once nothing more is drawn,
  // the next call takes everything.
  TRect TakeSettled() {
    const bool growing = std::exchange(grown_, false);
    if (!growing || Empty() || openLeft_ >= area_.right || openRight_ < area_.right) return Take();
    if (openLeft_ <= area_.left) return {};
    const TRect settled{area_.left, area_.top, openLeft_, area_.bottom};
    area_.left = openLeft_;
    return settled;
  }

 private:
  TRect area_{};
  int openLeft_ = 0, openRight_ = 0;
  bool grown_ = false;  // something added since the last TakeSettled
};

class DamageSurface final : public Surface {
 public:
  // Draws on `target`, adding what each operation can change to `damage`.
  // The target's state (pen, clip) is set only through this surface.
  DamageSurface(Surface& target, TDamage& damage) : target_(target), damage_(damage) {}

  int Width() const override { return target_.Width(); }
  int Height() const override { return target_.Height(); }
  TPen SelectPen(const TPen& pen) override;
  TBrush SelectBrush(const TBrush& brush) override { return target_.SelectBrush(brush); }
  RasterOp SetRasterOp(RasterOp op) override { return target_.SetRasterOp(op); }
  TColour SetBackgroundColour(TColour colour) override { return target_.SetBackgroundColour(colour); }
  void SetBackgroundOpaque(bool opaque) override { target_.SetBackgroundOpaque(opaque); }
  TColour SetTextColour(TColour colour) override { return target_.SetTextColour(colour); }
  void SetClip(const TRect& clip) override;
  void ClearClip() override;
  void MoveTo(int x, int y) override { target_.MoveTo(x, y); }
  TPoint CurrentPosition() const override { return target_.CurrentPosition(); }
  void LineTo(int x, int y) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r, TColour colour) override;
  void FrameRect(const TRect& r, TColour colour) override;
  void InvertRect(const TRect& r) override;
  void DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) override;
  void TextOut(int x, int y, std::string_view text) override;
  TPoint TextExtent(std::string_view text) const override { return target_.TextExtent(text); }

 private:
  // Adds r (right and bottom exclusive, in any order of its corners) as far
  // as the clip and the surface reach.
  void Damage(long long left, long long top, long long right, long long bottom);

  Surface& target_;
  TDamage& damage_;
  TPen pen_{};
  bool hasClip_ = false;
  TRect clip_{};
};

}  // namespace galvo
