// The mouse work on the curve in the real window, through the window
// system's own mouse events: a right drag zooms, a click marks a point and a
// Ctrl click fits the slope, as on the headless host.

#include <gtest/gtest.h>
#include <QMainWindow>
#include <QTest>
#include <QWindow>

#include <string>

#include "app/MeasurementApp.h"
#include "host/QtCanvas.h"
#include "host/QtWindowHost.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "support/AppFixture.h"
#include "support/FakeInstrument.h"
#include "support/MouseScript.h"

namespace galvo::testing {
namespace {

Real48 R(Extended v) { return *Real48::FromValue(v); }

// 1001 points on u = 0.001 t + 0.2 over the default 0 ... 100 s.
void LoadLine(TMainWindow& w) {
  PointsOf(w).Clear();
  for (int i = 0; i <= 1000; ++i) PointsOf(w).Append({R(i * 0.1L), R(0.001L * i * 0.1L + 0.2L)});
  w.RepaintNow();
}

class ProgramAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<TMeasurementApp>(host, instrument.Parts());
    host.Show();
    app->Start();
    host.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    QCoreApplication::processEvents();
    window = host.Window().windowHandle();
    ASSERT_NE(window, nullptr);
    LoadLine(app->mainWindow());
    QCoreApplication::processEvents();
  }
  TMainWindow& program() { return app->mainWindow(); }
  QPoint At(int x, int y) const { return host.Canvas().mapTo(&host.Window(), QPoint(x, y)); }
  // The column of a time and the row of a potential on the default axes.
  int Column(Extended t) { return StateOf(program()).graph.X(t); }
  int Row(Extended u) { return StateOf(program()).graph.Y(u); }

  ScratchCurrentDirectory directory;
  FakeInstrument instrument;
  QtWindowHost host;
  std::unique_ptr<TMeasurementApp> app;
  QWindow* window = nullptr;
};

TEST_F(ProgramAnalysisTest, RightDragZoomsLikeTheHeadlessHost) {
  const TPoint a{Column(20), Row(0.5L)};
  const TPoint b{Column(60), Row(-0.5L)};
  const QPoint from = At(a.x, a.y);
  const QPoint to = At(b.x, b.y);
  QTest::mouseMove(window, from);
  QTest::mousePress(window, Qt::RightButton, {}, from);
  QTest::mouseMove(window, (from + to) / 2);
  QTest::mouseMove(window, to);
  QTest::mouseRelease(window, Qt::RightButton, {}, to);
  QCoreApplication::processEvents();

  const TMeasurementRecord& shown = CurrentOf(program()).record;
  EXPECT_TRUE(StateOf(program()).zoom.zoomed);
  EXPECT_NEAR(static_cast<double>(CurrentOf(program()).timeScale.minimum.Value()), 20.0, 0.06);
  EXPECT_NEAR(static_cast<double>(CurrentOf(program()).timeScale.maximum.Value()), 60.0, 0.06);
  EXPECT_NEAR(static_cast<double>(CurrentOf(program()).potentialScale.minimum.Value()), -0.5, 0.004);
  EXPECT_NEAR(static_cast<double>(CurrentOf(program()).potentialScale.maximum.Value()), 0.5, 0.004);

  // The same drag on the headless host of the same client size.
  const TPoint size = host.ClientSize();
  FakeInstrument otherInstrument;
  HeadlessWindowHost headless(size.x, size.y);
  TMeasurementApp reference(headless, otherInstrument.Parts());
  headless.Show();
  reference.Start();
  headless.PumpPaint();
  RightDrag(headless, a, b);
  EXPECT_EQ(CurrentOf(reference.mainWindow()).record, shown);

  // A double click in the graph goes back.
  const TRect& graph = StateOf(program()).graph.GraphRect();
  QTest::mouseDClick(window, Qt::LeftButton, {}, At((graph.left + graph.right) / 2, (graph.top + graph.bottom) / 2),
                     500);
  EXPECT_FALSE(StateOf(program()).zoom.zoomed);
  EXPECT_EQ(CurrentOf(program()).record.timeMax.Get(), "100 s");
}

TEST_F(ProgramAnalysisTest, CtrlClickFitsTheSlopeFromTheFirstMark) {
  host.MenuAction(404)->trigger();
  const QPoint first = At(Column(10), Row(0));
  const QPoint second = At(Column(30), Row(0));
  QTest::mouseMove(window, first);
  QTest::mouseClick(window, Qt::LeftButton, {}, first);
  EXPECT_EQ(host.ChildText(903), "10.0 s");
  EXPECT_EQ(host.ChildText(905), "100");
  QTest::mouseMove(window, second);
  QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, second, 500);
  EXPECT_EQ(host.ChildText(903), "30.0 s");
  EXPECT_EQ(host.ChildText(905), "300");
  EXPECT_EQ(host.ChildText(906), "1.00 mV/s   220.0 mV   20.00 s");
  EXPECT_TRUE(StateOf(program()).marks.secondMarkPresent);
}

}  // namespace
}  // namespace galvo::testing
