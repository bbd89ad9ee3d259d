// The program itself on the Qt host: its menu, keys and buttons reach the
// command numbers of the command map, and the real window shows the graph
// exactly where the headless host draws it.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "QtTestSupport.h"
#include "app/MeasurementApp.h"
#include "host/QtCanvas.h"
#include "host/QtWindowHost.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "support/AppFixture.h"
#include "support/FakeInstrument.h"

namespace galvo::testing {
namespace {

// Takes the commands for itself and passes everything else to the program.
struct CommandTap final : WindowEvents {
  explicit CommandTap(WindowEvents& events) : program(events) {}
  WindowEvents& program;
  std::vector<int> commands;
  void OnCommand(int id) override { commands.push_back(id); }
  void OnPaint(Surface& s) override { program.OnPaint(s); }
  void OnSize(int w, int h) override { program.OnSize(w, h); }
  void OnActivate(int code) override { program.OnActivate(code); }
  void OnMouse(const TMouseEvent& e) override { program.OnMouse(e); }
  bool OnClose() override { return program.OnClose(); }
};

class ProgramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<TMeasurementApp>(host, instrument.Parts());
    host.Show();
    app->Start();
    host.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    QCoreApplication::processEvents();
  }

  ScratchCurrentDirectory directory;
  FakeInstrument instrument;
  QtWindowHost host;
  std::unique_ptr<TMeasurementApp> app;
};

TEST_F(ProgramWindowTest, KeysAndButtonsReachTheirCommands) {
  CommandTap tap(app->mainWindow());
  host.SetEvents(&tap);
  QTest::keyClick(&host.Window(), Qt::Key_R);
  qobject_cast<QPushButton*>(host.Child(201))->click();
  QTest::keyClick(&host.Window(), Qt::Key_F2);
  qobject_cast<QPushButton*>(host.Child(102))->click();
  QTest::keyClick(&host.Window(), Qt::Key_F3);
  QTest::keyClick(&host.Window(), Qt::Key_F5);
  host.MenuAction(203)->trigger();
  EXPECT_EQ(tap.commands, (std::vector<int>{201, 201, 102, 102, 103, 106, 203}));
  host.SetEvents(&app->mainWindow());
}

TEST_F(ProgramWindowTest, StartsAsTheProgram) {
  EXPECT_EQ(host.Window().windowTitle(), "Galvotrace");
  ASSERT_NE(host.MenuAction(102), nullptr);
  EXPECT_EQ(host.MenuAction(102)->text(), "&Open              F2");
  EXPECT_EQ(host.MenuAction(519)->text(), "&0 - Standard");
  EXPECT_TRUE(host.MenuAction(519)->isChecked());
  EXPECT_TRUE(host.MenuAction(401)->isChecked());
  EXPECT_EQ(host.ChildText(902), "1 uA");
}

// Frame, zero line, grid and tool-bar strip are the program's own pixels:
// the real window must show them exactly as the headless host draws them.
TEST_F(ProgramWindowTest, ScreenShowsTheGraphWhereTheHeadlessHostDrawsIt) {
  app->mainWindow().RepaintNow();
  QCoreApplication::processEvents();
  const QImage shown = host.Canvas().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int width = shown.width();
  const int height = shown.height();
  ASSERT_GT(width, 300);
  ASSERT_GT(height, 200);

  FakeInstrument otherInstrument;
  HeadlessWindowHost headless(width, height);
  TMeasurementApp reference(headless, otherInstrument.Parts());
  headless.Show();
  reference.Start();
  headless.PumpPaint();

  const TRect graph = StateOf(app->mainWindow()).graph.GraphRect();
  EXPECT_EQ(graph, StateOf(reference.mainWindow()).graph.GraphRect());
  int compared = 0;
  int differing = 0;
  auto compare = [&](const TRect& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        ++compared;
        if ((shown.pixel(x, y) & 0xFFFFFFu) != (headless.Pixels().at(x, y) & 0xFFFFFFu)) ++differing;
      }
  };
  compare(graph);
  EXPECT_GT(compared, 10000);
  EXPECT_EQ(differing, 0);
  // The tool-bar strip right of the buttons: a black outline filled with the
  // face the desktop gives its buttons.
  const QColor face = host.Window().palette().color(QPalette::Active, QPalette::Button);
  ASSERT_GT(width, 560);
  for (const QPoint p : {QPoint(482, 24), QPoint(width - 2, 45), QPoint(540, 35)})
    EXPECT_EQ(shown.pixelColor(p), face) << p.x() << "," << p.y();
  EXPECT_EQ(shown.pixel(540, 22) & 0xFFFFFFu, 0x000000u);
  EXPECT_EQ(shown.pixel(540, 46) & 0xFFFFFFu, 0x000000u);
  // And it is a graph: black outline, grey grid dots, white inside.
  EXPECT_EQ(shown.pixel(graph.left, graph.top + 5) & 0xFFFFFFu, 0x000000u);
  const int gridX = graph.left + static_cast<int>(std::lround((graph.right - graph.left) / 10.0));
  int grey = 0;
  for (int y = graph.top + 1; y < graph.bottom - 1; ++y) grey += (shown.pixel(gridX, y) & 0xFFFFFFu) == 0x808080u;
  EXPECT_GT(grey, (graph.bottom - graph.top) / 3);
}

// What the user types into the freshly opened period box replaces the
// period shown there.
TEST_F(ProgramWindowTest, TypingIntoTheFreshPeriodBoxReplacesThePeriod) {
  std::string shown;
  WhenModalShown([&](QWidget& box) {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    shown = edit->selectedText().toStdString();
    QTest::keyClicks(edit, "100");
    QTest::keyClick(edit, Qt::Key_Return);
    if (box.isVisible()) box.close();
  });
  QTest::keyClick(&host.Window(), Qt::Key_P);
  EXPECT_EQ(shown, "10");
  EXPECT_EQ(CurrentOf(app->mainWindow()).record.period, *Real48::FromValue(0.1L));
}

// A right press and release left of and above the graph inverts a rectangle
// outside it, which no repaint of the graph covers: the release takes it off,
// so the window then shows what a window drawn afresh (after a resize) shows.
TEST_F(ProgramWindowTest, ARubberRectangleOutsideTheGraphLeavesNoPixels) {
  app->mainWindow().RepaintNow();
  QCoreApplication::processEvents();
  const TRect graph = StateOf(app->mainWindow()).graph.GraphRect();
  const QPoint outside(30, 55);
  ASSERT_LT(outside.x(), graph.left);
  ASSERT_LT(outside.y(), graph.top);
  const std::uint32_t untouched = host.Canvas().Buffer().at(outside.x(), outside.y());

  QTest::mousePress(&host.Canvas(), Qt::RightButton, {}, outside);
  EXPECT_NE(host.Canvas().Buffer().at(outside.x(), outside.y()), untouched) << "the press shows the rectangle";
  QTest::mouseRelease(&host.Canvas(), Qt::RightButton, {}, outside);
  app->mainWindow().RepaintNow();
  QCoreApplication::processEvents();
  const PixelBuffer shown = host.Canvas().Buffer();

  const QSize size = host.Window().size();
  host.Window().resize(size + QSize(8, 8));
  QCoreApplication::processEvents();
  host.Window().resize(size);
  QCoreApplication::processEvents();
  app->mainWindow().RepaintNow();
  QCoreApplication::processEvents();
  const PixelBuffer& afresh = host.Canvas().Buffer();
  ASSERT_EQ(afresh.width(), shown.width());
  ASSERT_EQ(afresh.height(), shown.height());
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differing += afresh.at(x, y) != shown.at(x, y);
  EXPECT_EQ(differing, 0);
}

// The press that activates the window (after a dialog or another window had
// it) is handled after the activation's repaint, so the mark it sets stays.
TEST_F(ProgramWindowTest, ThePressThatActivatesTheWindowKeepsItsMark) {
  TMainWindow& program = app->mainWindow();
  for (int i = 0; i <= 20; ++i) PointsOf(program).Append({*Real48::FromValue(5.0L * i), *Real48::FromValue(0.0L)});
  program.RepaintNow();
  QCoreApplication::processEvents();
  const TRect graph = StateOf(program).graph.GraphRect();
  const QPoint press((graph.left + graph.right) / 2, (graph.top + graph.bottom) / 2);

  struct Case {
    const char* name;
    bool pressFirst;  // the press reaches the window before it is active
  };
  for (const Case c : {Case{"press, then activation", true}, Case{"activation, then press", false}}) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    if (c.pressFirst) QTest::mousePress(&host.Canvas(), Qt::LeftButton, {}, press);
    host.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    if (!c.pressFirst) QTest::mousePress(&host.Canvas(), Qt::LeftButton, {}, press);
    QTest::mouseRelease(&host.Canvas(), Qt::LeftButton, {}, press);
    QTest::qWait(300);  // past the time an activation waits for its click
    EXPECT_TRUE(StateOf(program).marks.firstMarkPresent) << c.name;
    EXPECT_FALSE(host.ChildText(903).empty()) << c.name;
    program.RepaintNow();
  }
}

}  // namespace
}  // namespace galvo::testing
