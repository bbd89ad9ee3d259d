#pragma once
// The user's mouse on the headless host, in the order the window receives
// the messages.

#include "platform/Window.h"
#include "platform/headless/HeadlessWindowHost.h"

namespace galvo::testing {

inline bool LeftPress(HeadlessWindowHost& host, int x, int y, bool shift = false, bool control = false) {
  TMouseEvent e{MouseAction::LeftDown, x, y};
  e.shift = shift;
  e.control = control;
  return host.SendMouse(e);
}

// Press, release, double click, release: the window hears a press and the
// double click.
inline void DoubleClick(HeadlessWindowHost& host, int x, int y) {
  host.SendMouse({MouseAction::LeftDown, x, y});
  host.SendMouse({MouseAction::LeftDoubleClick, x, y});
}

inline void MoveWithRightButton(HeadlessWindowHost& host, int x, int y) {
  TMouseEvent e{MouseAction::Move, x, y};
  e.rightButton = true;
  host.SendMouse(e);
}

// A right press at `from`, one move to `to` with the button held, and the
// release there.
inline void RightDrag(HeadlessWindowHost& host, TPoint from, TPoint to) {
  host.SendMouse({MouseAction::RightDown, from.x, from.y});
  MoveWithRightButton(host, to.x, to.y);
  host.SendMouse({MouseAction::RightUp, to.x, to.y});
}

}  // namespace galvo::testing
