// Short real-time runs of the simulated cell in the real window: the curve
// is drawn, Esc stops a slow run, and what the user types during a run does
// nothing, then or afterwards.

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtCanvas.h"
#include "host/QtHelpViewer.h"
#include "host/QtWindowHost.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatedInstrumentOptions options;
    options.clock = ClockKind::Real;
    options.settingsFile = directory.path() / "simulator.conf";  // absent: the default cell
    options.ownerDirectory = directory.path() / "owners";
    instrument = MakeSimulatedInstrument(options);
    app = std::make_unique<TMeasurementApp>(host, instrument->Parts());
    host.Show();
    app->Start();
    host.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    QCoreApplication::processEvents();
  }
  TMainWindow& window() { return app->mainWindow(); }
  void SetRun(const char* timeMax, long double period) {
    CurrentOf(window()).record.timeMax.Set(timeMax);
    CurrentOf(window()).record.period = *Real48::FromValue(period);
    CurrentOf(window()).DeriveValues();
  }
  // Runs `act` once the run is `ms` milliseconds old (timers fire while the
  // run keeps the window alive).
  static void During(int ms, std::function<void()> act) { QTimer::singleShot(ms, qApp, std::move(act)); }

  ScratchCurrentDirectory directory;
  std::unique_ptr<SimulatedInstrument> instrument;
  QtWindowHost host;
  std::unique_ptr<TMeasurementApp> app;
};

int RedPixels(const QImage& image, const TRect& r) {
  int red = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) red += (image.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
  return red;
}

TEST_F(ProgramRunTest, AShortRunDrawsTheCurveAndIgnoresTypedKeys) {
  SetRun("1 s", 0.01L);
  bool helpAsked = false;
  During(300, [&] {
    QTest::keyClick(&host.Window(), Qt::Key_F1);  // would open the help
    QTest::keyClick(&host.Window(), Qt::Key_X);   // would open the time axis dialog
  });
  QTest::keyClick(&host.Window(), Qt::Key_R);
  QCoreApplication::processEvents();
  helpAsked = host.Help().Browser() != nullptr && host.Help().Browser()->isVisible();

  EXPECT_EQ(PointsOf(window()).size(), 101u);
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_FALSE(helpAsked) << "a key typed during the run acted";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(instrument->AdcGetOwner(), "") << "the instrument is released";

  const QImage shown = host.Canvas().grab().toImage().convertToFormat(QImage::Format_RGB32);
  shown.save(QString::fromStdString((directory.path() / "run.png").string()));
  EXPECT_GT(RedPixels(shown, StateOf(window()).graph.GraphRect()), 50) << "the curve is on screen";
}

// The curve grows on the screen (the window's backing store, what the
// display server shows), not only in the buffer behind it; it is shown in
// pieces, and once the run is over the screen holds every pixel of it.
TEST_F(ProgramRunTest, TheCurveReachesTheScreenWhileTheRunLasts) {
  SetRun("1 s", 0.01L);
  const auto screen = [&] {
    const QPoint at = host.Canvas().mapTo(&host.Window(), QPoint(0, 0));
    return host.Window()
        .screen()
        ->grabWindow(host.Window().winId(), at.x(), at.y(), host.Canvas().width(), host.Canvas().height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  const TRect graph = StateOf(window()).graph.GraphRect();
  int redOnScreen = -1;
  During(600, [&] { redOnScreen = RedPixels(screen(), graph); });
  QTest::keyClick(&host.Window(), Qt::Key_R);
  EXPECT_GT(redOnScreen, 20) << "the curve so far is on the screen during the run";

  QCoreApplication::processEvents();
  const QImage after = screen();
  const PixelBuffer& buffer = host.Canvas().Buffer();
  int differing = 0;
  for (int y = graph.top; y < graph.bottom; ++y)
    for (int x = graph.left; x < graph.right; ++x)
      differing += (after.pixel(x, y) & 0xFFFFFFu) != (buffer.at(x, y) & 0xFFFFFFu);
  EXPECT_EQ(differing, 0) << "pixels of the curve never reached the screen";
}

TEST_F(ProgramRunTest, EscStopsASlowRun) {
  SetRun("20 s", 0.1L);
  During(700, [&] { QTest::keyClick(&host.Window(), Qt::Key_Escape); });
  QTest::keyClick(&host.Window(), Qt::Key_R);
  QCoreApplication::processEvents();
  EXPECT_GT(PointsOf(window()).size(), 2u);
  EXPECT_LT(PointsOf(window()).size(), 40u) << "the run went on after Esc";
  EXPECT_EQ(instrument->AdcGetOwner(), "");
  EXPECT_EQ(host.ChildText(901), "");
}

}  // namespace
}  // namespace galvo::testing
