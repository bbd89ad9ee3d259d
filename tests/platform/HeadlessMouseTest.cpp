// The headless window's mouse: every message inside the client area reaches
// the window; outside it, as the pointer is not captured, moves and a right
// release are not seen, while presses (which a real window only gets inside)
// are passed on as scripted.

#include <gtest/gtest.h>

#include <vector>

#include "HeadlessTestSupport.h"
#include "platform/headless/HeadlessWindowHost.h"

namespace galvo::test {
namespace {

TEST(HeadlessMouse, OutsideTheClientAreaNoMoveOrRightReleaseIsSeen) {
  HeadlessWindowHost host(300, 200);
  RecordingEvents events;
  host.SetEvents(&events);
  struct Case {
    MouseAction action;
    int x, y;
    bool delivered;
  };
  const Case cases[] = {
      {MouseAction::Move, 0, 0, true},        {MouseAction::Move, 299, 199, true},
      {MouseAction::Move, 300, 100, false},   {MouseAction::Move, -1, 100, false},
      {MouseAction::Move, 100, 200, false},   {MouseAction::RightUp, 100, -1, false},
      {MouseAction::RightUp, 100, 100, true}, {MouseAction::RightDown, 100, 100, true},
      {MouseAction::LeftDown, 10, 10, true},  {MouseAction::LeftDoubleClick, 10, 10, true},
  };
  std::size_t expected = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(host.SendMouse({c.action, c.x, c.y}), c.delivered) << c.x << "," << c.y;
    expected += c.delivered;
  }
  EXPECT_EQ(events.mice.size(), expected);
}

}  // namespace
}  // namespace galvo::test
