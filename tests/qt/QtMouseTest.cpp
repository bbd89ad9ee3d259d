// Mouse messages of the Qt host through the window system's own path (the
// events a real X server gives): the classic order of a double click, the
// keys of a left press, and no capture of the pointer.

#include <gtest/gtest.h>
#include <QMainWindow>
#include <QTest>
#include <QWindow>

#include <vector>

#include "QtTestSupport.h"
#include "host/QtCanvas.h"
#include "host/QtWindowHost.h"

namespace galvo {
namespace {

using testing::RecordingEvents;

class QtMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetEvents(&events);
    host.Show();
    host.Window().resize(800, 600);
    host.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    QCoreApplication::processEvents();
    window = host.Window().windowHandle();
    ASSERT_NE(window, nullptr);
  }
  // Client pixels of the canvas in the top-level window's coordinates.
  QPoint At(int x, int y) const { return host.Canvas().mapTo(&host.Window(), QPoint(x, y)); }

  QtWindowHost host;
  RecordingEvents events;
  QWindow* window = nullptr;

  // The messages other than pointer moves, which the window system sends
  // ahead of a press at a new place.
  std::vector<TMouseEvent> Presses() const {
    std::vector<TMouseEvent> found;
    for (const TMouseEvent& e : events.mice)
      if (e.action != MouseAction::Move) found.push_back(e);
    return found;
  }
};

// The second press of a double click is the double click itself.
TEST_F(QtMouseTest, DoubleClickComesAsPressThenDoubleClick) {
  QTest::mouseDClick(window, Qt::LeftButton, {}, At(300, 200));
  const auto presses = Presses();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].action, MouseAction::LeftDown);
  EXPECT_EQ(presses[1].action, MouseAction::LeftDoubleClick);
  EXPECT_EQ((TPoint{presses[1].x, presses[1].y}), (TPoint{300, 200}));
}

TEST_F(QtMouseTest, LeftPressCarriesShiftAndCtrl) {
  QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, At(310, 210));
  QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, At(320, 220), 500);
  const auto presses = Presses();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[1].action, MouseAction::LeftDown) << "too far apart in time for a double click";
  EXPECT_TRUE(presses[0].control);
  EXPECT_FALSE(presses[0].shift);
  EXPECT_TRUE(presses[1].shift);
  EXPECT_FALSE(presses[1].control);
}

// A right drag: the moves report the right button; moves and the release
// outside the client area are not seen, as the window does not capture the
// pointer.
TEST_F(QtMouseTest, RightDragIsNotCaptured) {
  QTest::mouseMove(window, At(100, 100));
  QTest::mousePress(window, Qt::RightButton, {}, At(100, 100));
  events.mice.clear();
  QTest::mouseMove(window, At(200, 150));
  // Right of the canvas, still inside the top-level window's frame area.
  const QPoint outside = At(host.Canvas().width() + 5, 150);
  QTest::mouseMove(window, outside);
  QTest::mouseRelease(window, Qt::RightButton, {}, outside);
  ASSERT_EQ(events.mice.size(), 1u);
  EXPECT_EQ(events.mice[0].action, MouseAction::Move);
  EXPECT_TRUE(events.mice[0].rightButton);
  EXPECT_EQ((TPoint{events.mice[0].x, events.mice[0].y}), (TPoint{200, 150}));

  QTest::mousePress(window, Qt::RightButton, {}, At(100, 100), 500);
  QTest::mouseRelease(window, Qt::RightButton, {}, At(100, 100));
  const auto presses = Presses();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].action, MouseAction::RightDown);
  EXPECT_EQ(presses[1].action, MouseAction::RightUp);
}

}  // namespace
}  // namespace galvo
