/*
 * Drives a QtWindowHost with synthetic Qt input and checks what it reports to its WindowEvents and
 * what it draws. The fixture builds a host with a menu, accelerators and three children, attaches
 * a recorder and waits until the window is active. Input goes in directly through QTest or from a
 * timer that fires inside the event processing under test. The recorder only accumulates, so a
 * test clears its lists or counters before the step it measures; pixel checks read the canvas
 * buffer, a grab or the screen.
 */
#include "host/QtWindowHost.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <chrono>

#include "QtTestSupport.h"
#include "host/QtCanvas.h"
#include "platform/MessageBox.h"
#include "resources/MenuTemplate.h"

namespace galvo {
namespace {

using testing::RecordingEvents;
using testing::WhenModalShown;

// A function-local static, so the returned reference stays valid until the program ends. An entry
// with id 0 and its third field true becomes a separator, which the menu test sees as "-".
const TMenuTemplate& TestMenu() {
  static const TMenuTemplate menu{"TEST_MENU",
                                  {{"&File",
                                    {{101, "&New"}, {102, "&Open              F2"}, {0, "", true}, {108, "E&xit"}}},
                                   {"&Work", {{201, "&Run             R"}, {202, "&Measurement"}}},
                                   {"&Methods", {{501, "&Insert method"}, {0, "", true}, {519, "Item"}}}}};
  return menu;
}

// F5 maps to 106, which has no item in TestMenu, so that key shows an accelerator working without
// a menu entry.
const TAcceleratorTable& TestAccelerators() {
  static const TAcceleratorTable table{
      "TEST_ACCEL", {{VirtualKey::R, 201}, {VirtualKey::M, 202}, {VirtualKey::F2, 102}, {VirtualKey::F5, 106}}};
  return table;
}

class QtWindowHostTest : public ::testing::Test {
 protected:
  // The recorder is attached before Show, so reports caused by the showing itself can land in it.
  void SetUp() override {
    host.SetMenu(TestMenu());
    host.SetAccelerators(TestAccelerators());
    host.CreateChild(ChildKind::BlackFrame, -1, {-1, -1, 91, 23}, "");
    // The field's origin 10,3 matters to the mouse test: a press at 5,5 inside it must arrive as
    // client 15,8.
    host.CreateChild(ChildKind::StatusField, 901, {10, 3, 85, 21}, "");
    host.CreateChild(ChildKind::PushButton, 201, {0, 22, 81, 47}, "&Run");
    host.SetEvents(&events);
    host.Show();
    host.Window().activateWindow();
    // A fatal failure in SetUp keeps the test body from running, so no test sends keys to a window
    // that never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    QCoreApplication::processEvents();
  }

  // The id must belong to a push button child, as the cast gives null for anything else.
  QPushButton& Button(int id) { return *qobject_cast<QPushButton*>(host.Child(id)); }

  QtWindowHost host;
  RecordingEvents events;
};

TEST_F(QtWindowHostTest, PlainKeysReachTheirCommands) {
  const struct {
    Qt::Key key;
    int command;
  } cases[] = {{Qt::Key_R, 201}, {Qt::Key_M, 202}, {Qt::Key_F2, 102}, {Qt::Key_F5, 106}};
  for (const auto& c : cases) {
    events.commands.clear();
    QTest::keyClick(&host.Window(), c.key);
    EXPECT_EQ(events.commands, std::vector<int>{c.command}) << "key " << c.key;
  }
  // Ctrl+R is a table key with a modifier and Q is not in the table, so neither may add a command.
  events.commands.clear();
  QTest::keyClick(&host.Window(), Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(&host.Window(), Qt::Key_Q);
  EXPECT_TRUE(events.commands.empty()) << "only the table's plain keys act";
}

TEST_F(QtWindowHostTest, AButtonClickReachesItsIdAndLeavesTheKeysWorking) {
  QTest::mouseClick(&Button(201), Qt::LeftButton);
  QTest::keyClick(&host.Window(), Qt::Key_M);
  EXPECT_EQ(events.commands, (std::vector<int>{201, 202}));
  EXPECT_EQ(Button(201).focusPolicy(), Qt::NoFocus);
  // Qt derives Alt+R from the ampersand in the button's text by itself, so an empty shortcut means
  // the host has removed it.
  EXPECT_TRUE(Button(201).shortcut().isEmpty()) << "Alt+R belongs to the menu bar";
}

TEST_F(QtWindowHostTest, KeysAreSilentWhileAModalBoxIsOpen) {
  int answer = 0;
  // This has to be set up before the box opens, because host.MessageBox blocks until the box is
  // answered. The final Return presses OK and so ends the box's loop; without it the call would
  // not come back.
  WhenModalShown([&](QWidget& box) {
    QTest::keyClick(&box, Qt::Key_R);
    QTest::keyClick(&host.Window(), Qt::Key_F2);
    QTest::keyClick(&box, Qt::Key_Return);
  });
  answer = host.MessageBox("Question", "Galvotrace", mb::kOkExclamation);
  EXPECT_EQ(answer, mb::kIdOk);
  EXPECT_TRUE(events.commands.empty());
}

TEST_F(QtWindowHostTest, InputDuringARunIsDroppedAndEscIsReported) {
  // The same key through the ordinary event loop acts: the route is real.
  QTimer::singleShot(0, &host.Window(), [this] { QTest::keyClick(&host.Window(), Qt::Key_R); });
  QTest::qWait(20);
  ASSERT_EQ(events.commands, std::vector<int>{201});
  events.commands.clear();

  QTimer::singleShot(0, &host.Window(), [this] {
    QTest::keyClick(&host.Window(), Qt::Key_R);
    QTest::mouseClick(&Button(201), Qt::LeftButton);
    QTest::mouseClick(&host.Canvas(), Qt::LeftButton, {}, QPoint(200, 200));
  });
  // Only the run's own event processing runs the timer.
  EXPECT_FALSE(host.ProcessEventsDroppingInput()) << "no Esc yet";
  // Gives the ordinary loop the chance to deliver input the host had merely queued, so empty lists
  // afterwards show that it is gone.
  QTest::qWait(20);
  EXPECT_TRUE(events.commands.empty()) << "dropped, not deferred";
  EXPECT_TRUE(events.mice.empty());

  QTimer::singleShot(0, &host.Window(), [this] { QTest::keyClick(&host.Window(), Qt::Key_Escape); });
  EXPECT_TRUE(host.ProcessEventsDroppingInput());
  EXPECT_FALSE(host.ProcessEventsDroppingInput()) << "the report is reset";
}

TEST_F(QtWindowHostTest, ASizeChangeDuringARunReachesTheProgramAfterIt) {
  const QSize before = host.Canvas().size();
  events.sizes.clear();
  QTimer::singleShot(0, &host.Window(), [this] { host.Window().resize(host.Window().size() + QSize(40, 30)); });
  // The first turn runs the timer and with it the resize; the second shows that later turns of the
  // same run hold the new size back as well.
  host.ProcessEventsDroppingInput();
  host.ProcessEventsDroppingInput();
  EXPECT_TRUE(events.sizes.empty());
  EXPECT_EQ(host.Canvas().Buffer().width(), before.width()) << "the run's buffer keeps its size";
  QTest::qWait(20);
  ASSERT_FALSE(events.sizes.empty());
  // The window grows by 40 x 30 and the canvas takes all of it, so a canvas of 600 x 400 would be
  // reported as 640 x 430.
  EXPECT_EQ(events.sizes.back(), (TPoint{before.width() + 40, before.height() + 30}));
  EXPECT_EQ(host.Canvas().Buffer().width(), host.Canvas().width());
  EXPECT_EQ(host.Canvas().Buffer().height(), host.Canvas().height());
  EXPECT_EQ(host.ClientSize(), events.sizes.back());
}

TEST_F(QtWindowHostTest, TheCanvasShowsWhatWasDrawn) {
  const TColour red = TColour::Rgb(255, 0, 0), blue = TColour::Rgb(0, 0, 255);
  {
    // The inner scope ends the surface before the wait, so the drawing is finished when the canvas
    // is grabbed.
    auto surface = host.ClientSurface();
    surface->FillRect({0, 0, surface->Width(), surface->Height()}, colours::kWhite);
    surface->FillRect({20, 100, 60, 140}, red);
    surface->SetTextColour(blue);
    surface->TextOut(100, 100, "Measuring");
  }
  QTest::qWait(20);
  const QImage shown = host.Canvas().grab().toImage();
  const PixelBuffer& buffer = host.Canvas().Buffer();
  // The red rectangle excludes its right and bottom edge: 20,100 and 59,139 are its first and last
  // pixels, and the other three points lie just outside. A picture shifted by one pixel would
  // therefore differ. The OR sets the alpha byte, which the grabbed image need not carry.
  for (const QPoint p : {QPoint(20, 100), QPoint(59, 139), QPoint(19, 100), QPoint(60, 120), QPoint(40, 99)})
    EXPECT_EQ(shown.pixel(p) | 0xFF000000u, buffer.at(p.x(), p.y())) << p.x() << "," << p.y();
  // The loop above only compares two pictures with each other; this pins the actual colour.
  EXPECT_EQ(buffer.at(40, 120), red.Argb());
  int textPixels = 0;
  for (int y = 100; y < 120; ++y)
    for (int x = 100; x < 180; ++x) textPixels += buffer.at(x, y) != colours::kWhite.Argb();
  EXPECT_GT(textPixels, 20) << "the text went into the same buffer";
}

// What the screen shows of the client area: the window's backing store,
// as the display server gets it (grabbing the widget would paint it anew).
QImage Screen(QtWindowHost& host) {
  // The grab takes coordinates relative to the window, and the canvas need not begin at the
  // window's corner.
  const QPoint at = host.Canvas().mapTo(&host.Window(), QPoint(0, 0));
  return host.Window()
      .screen()
      ->grabWindow(host.Window().winId(), at.x(), at.y(), host.Canvas().width(), host.Canvas().height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Counts the client area's paint events and the pixels they cover.
class PaintWatch final : public QObject {
 public:
  // Qt removes an event filter when the filtering object is destroyed, so a local watch ends with
  // its test.
  explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      painted += static_cast<QPaintEvent*>(event)->region();
    }
    // False passes the event on; true would swallow the paint and leave the screen stale.
    return false;
  }
};

// During a run the window's turn shows what the run drew since the last
// turn, and only that (the curve's open end once it goes no further):
// nothing at all when nothing was drawn. A surface
// used between paints (a zoom rectangle) shows its drawing when it goes.
TEST_F(QtWindowHostTest, OnlyWhatWasDrawnIsShownAgain) {
  const TColour red = TColour::Rgb(255, 0, 0), blue = TColour::Rgb(0, 0, 255);
  // Gets outstanding painting done before the watch exists, so its counts hold only what the run
  // causes.
  host.RepaintNow();
  QTest::qWait(20);
  PaintWatch watch(host.Canvas());
  auto run = host.ClientSurface();
  run->SelectPen({PenStyle::Solid, 1, red});
  run->MoveTo(200, 150);
  run->LineTo(205, 152);
  // Drawn behind the surfaces' back: must not reach the screen by a turn.
  host.Canvas().Buffer().set(400, 300, blue.Argb());
  host.ProcessEventsDroppingInput();
  EXPECT_EQ(watch.paints, 1);
  // The line runs from x 200 to 205 over rows 150 to 152. Columns 200 to 204 are shown now, hence
  // 5 x 3, while column 205 is held back because the curve may go on from there.
  EXPECT_EQ(watch.painted.boundingRect(), QRect(200, 150, 5, 3)) << "the segment but its open end";
  QImage shown = Screen(host);
  EXPECT_EQ(shown.pixel(202, 151) & 0xFFFFFFu, 0xFF0000u) << "the new segment is on the screen";
  EXPECT_NE(shown.pixel(400, 300) & 0xFFFFFFu, 0x0000FFu) << "more than the segment was shown again";

  watch.paints = 0;
  for (int i = 0; i < 5; ++i) host.ProcessEventsDroppingInput();
  EXPECT_EQ(watch.paints, 0) << "a turn soon after a showing repaints nothing";
  // The curve goes no further: the next showing shows its open end, and
  // after that, with nothing drawn, nothing is repainted.
  watch.painted = QRegion();
  // Longer than the tenth of a second between showings, so the next turn is free to show again.
  QTest::qWait(120);
  host.ProcessEventsDroppingInput();
  EXPECT_EQ(watch.paints, 1);
  EXPECT_EQ(watch.painted.boundingRect(), QRect(205, 150, 1, 3));
  watch.paints = 0;
  QTest::qWait(120);
  host.ProcessEventsDroppingInput();
  EXPECT_EQ(watch.paints, 0) << "a turn with nothing drawn repaints nothing";

  run.reset();
  // The temporary surface dies at the end of this statement, and that is what makes its drawing
  // due for showing.
  host.ClientSurface()->InvertRect({300, 200, 340, 230});
  QTest::qWait(20);
  shown = Screen(host);
  EXPECT_EQ(shown.pixel(310, 210) | 0xFF000000u, host.Canvas().Buffer().at(310, 210));
  // Rules out that the comparison above matched merely because both pixels were still background.
  EXPECT_NE(host.Canvas().Buffer().at(310, 210), colours::kWindow.Argb());
}

// A curve growing between turns, as a medium run draws it, is shown at most
// every tenth of a second however often the window turns (each showing
// waits on the display server), and all of it once the run's surface goes.
TEST_F(QtWindowHostTest, ARunsDrawingIsShownAtMostTenTimesASecondAndAllOfItAtTheEnd) {
  const TColour red = TColour::Rgb(255, 0, 0);
  host.RepaintNow();
  QTest::qWait(20);
  PaintWatch watch(host.Canvas());
  auto run = host.ClientSurface();
  run->SelectPen({PenStyle::Solid, 1, red});
  run->MoveTo(100, 200);
  const auto start = std::chrono::steady_clock::now();
  int x = 100;
  for (; x < 160; ++x) {
    run->LineTo(x + 1, 200 + x % 3);
    host.ProcessEventsDroppingInput();
    // Sixty steps of at least 4 ms take 240 ms or more, so the window turns far more often than it
    // may repaint.
    QTest::qSleep(4);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(watch.paints, 1) << "the first turn shows the curve at once";
  // The extra one is the showing at the very start: a run of 0.25 s allows 2 + 1 = 3 paints.
  EXPECT_LE(watch.paints, static_cast<int>(seconds / 0.1) + 1) << "over " << seconds << " s";
  run.reset();
  QTest::qWait(20);
  const QImage shown = Screen(host);
  // Column x + 1 was drawn with the height for x, hence the at - 1: column 101 came from x = 100
  // and lies at 200 + 100 % 3 = 201. Column 100 is the starting point, where 99 % 3 = 0 gives 200.
  for (int at = 100; at < 160; ++at) ASSERT_EQ(shown.pixel(at, 200 + (at - 1) % 3) & 0xFFFFFFu, 0xFF0000u) << at;
}

TEST_F(QtWindowHostTest, ProgramPaintsWhenAskedAndRepaintNowIsImmediate) {
  // Fills only from row 80 down, so the mark at 5,40 survives the program's paint and disappears
  // only if the host erases first.
  events.paint = [](Surface& s) { s.FillRect({0, 80, s.Width(), s.Height()}, TColour::Rgb(0, 128, 0)); };
  QTest::qWait(20);
  events.paints = 0;
  host.Canvas().update();  // an exposure: the buffer suffices
  QTest::qWait(20);
  EXPECT_EQ(events.paints, 0);
  const auto mark = [this] { host.ClientSurface()->FillRect({5, 40, 6, 41}, TColour::Rgb(255, 0, 0)); };
  mark();
  host.Invalidate();
  QTest::qWait(20);
  EXPECT_EQ(events.paints, 1);
  EXPECT_EQ(host.Canvas().Buffer().at(5, 40), colours::kWindow.Argb()) << "a paint request erases first";
  mark();
  host.RepaintNow();
  EXPECT_EQ(events.paints, 2);
  EXPECT_EQ(host.Canvas().Buffer().at(5, 300), TColour::Rgb(0, 128, 0).Argb());
  EXPECT_EQ(host.Canvas().Buffer().at(5, 40), TColour::Rgb(255, 0, 0).Argb()) << "RepaintNow paints over";
  // The count may go from 2 to 3 but not to 4, even after the wait: the immediate repaint uses up
  // the queued request.
  host.Invalidate();
  host.RepaintNow();
  QTest::qWait(20);
  EXPECT_EQ(events.paints, 3) << "RepaintNow satisfies the pending request";
}

TEST_F(QtWindowHostTest, MouseOnTheCanvasInClientCoordinates) {
  QTest::mousePress(&host.Canvas(), Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 200));
  QTest::mouseRelease(&host.Canvas(), Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 200));
  QTest::mouseDClick(&host.Canvas(), Qt::LeftButton, Qt::ControlModifier, QPoint(121, 201));
  QTest::mousePress(&host.Canvas(), Qt::RightButton, {}, QPoint(130, 210));
  QTest::mouseRelease(&host.Canvas(), Qt::RightButton, {}, QPoint(140, 220));
  // Over a status field the click reaches the client area, as on the classic desktop.
  QTest::mousePress(host.Child(901), Qt::LeftButton, {}, QPoint(5, 5));
  // Six calls give five reports, because the release of the left button is not reported while that
  // of the right one is.
  ASSERT_EQ(events.mice.size(), 5u);
  EXPECT_EQ(events.mice[0].action, MouseAction::LeftDown);
  EXPECT_EQ((TPoint{events.mice[0].x, events.mice[0].y}), (TPoint{120, 200}));
  EXPECT_TRUE(events.mice[0].shift);
  EXPECT_FALSE(events.mice[0].control);
  EXPECT_EQ(events.mice[1].action, MouseAction::LeftDoubleClick);
  EXPECT_TRUE(events.mice[1].control);
  EXPECT_EQ(events.mice[2].action, MouseAction::RightDown);
  EXPECT_EQ(events.mice[3].action, MouseAction::RightUp);
  EXPECT_EQ((TPoint{events.mice[3].x, events.mice[3].y}), (TPoint{140, 220}));
  EXPECT_EQ(events.mice[4].action, MouseAction::LeftDown);
  EXPECT_EQ((TPoint{events.mice[4].x, events.mice[4].y}), (TPoint{15, 8}));
}

TEST_F(QtWindowHostTest, MenuItemsByCommandNumber) {
  host.CheckMenuItem(201, true);
  host.EnableMenuItem(202, false);
  // The first argument names the item to insert before. 518 goes before 519 and 517 before 518, so
  // with 501 deleted the menu reads separator, 517, 518, 519.
  host.InsertMenuItem(519, 518, " ");
  host.InsertMenuItem(518, 517, " ");
  host.SetMenuItemText(519, "&1 Default");
  host.DeleteMenuItem(501);
  QTest::qWait(0);

  QAction* run = host.MenuAction(201);
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->isChecked());
  EXPECT_EQ(run->text(), QStringLiteral("&Run             R"));
  EXPECT_FALSE(host.MenuAction(202)->isEnabled());
  EXPECT_EQ(host.MenuAction(501), nullptr);
  EXPECT_EQ(host.MenuAction(519)->text(), QStringLiteral("&1 Default"));
  EXPECT_FALSE(host.MenuAction(102)->isCheckable()) << "an unchecked item shows no box";

  QMenu* methods = qobject_cast<QMenu*>(host.MenuAction(519)->parent());
  ASSERT_NE(methods, nullptr);
  QStringList order;
  for (QAction* a : methods->actions()) order << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(order, (QStringList{"-", " ", " ", "&1 Default"}));
  // The two inserted items have the same text, so only the action itself tells which comes first.
  EXPECT_EQ(methods->actions()[1], host.MenuAction(517));

  // Triggering a checkable QAction toggles it, so the host must put the mark back for the check
  // below to hold.
  run->trigger();
  host.MenuAction(517)->trigger();
  EXPECT_EQ(events.commands, (std::vector<int>{201, 517}));
  EXPECT_TRUE(run->isChecked()) << "a click leaves the check mark to the program";
  host.CheckMenuItem(201, false);
  EXPECT_FALSE(run->isChecked());
}

TEST_F(QtWindowHostTest, TextsCrossInWindows1252) {
  // The literal is split because a hex escape takes in all hex digits that follow, and "A" is one.
  host.SetChildText(901,
                    "1 \xB5"
                    "A");
  EXPECT_EQ(qobject_cast<QLabel*>(host.Child(901))->text(), QString::fromUtf8("1 \u00B5A"));
  EXPECT_EQ(host.ChildText(901),
            "1 \xB5"
            "A");
  host.SetTitle("Galvotrace - [\xE9t\xE9.gvt]");
  EXPECT_EQ(host.Window().windowTitle(), QString::fromUtf8("Galvotrace - [\u00E9t\u00E9.gvt]"));
  EXPECT_EQ(host.Title(), "Galvotrace - [\xE9t\xE9.gvt]");
}

TEST_F(QtWindowHostTest, EscapeKeyStateFollowsTheKey) {
  EXPECT_FALSE(host.IsKeyDown(AsyncKey::Escape));
  QTest::keyPress(&host.Window(), Qt::Key_Escape);
  EXPECT_TRUE(host.IsKeyDown(AsyncKey::Escape));
  QTest::keyRelease(&host.Window(), Qt::Key_Escape);
  EXPECT_FALSE(host.IsKeyDown(AsyncKey::Escape));
}

TEST_F(QtWindowHostTest, CloseAsksTheProgram) {
  events.allowClose = false;
  EXPECT_FALSE(host.Window().close());
  EXPECT_TRUE(host.Window().isVisible());
  events.allowClose = true;
  EXPECT_TRUE(host.Window().close());
  EXPECT_FALSE(host.Window().isVisible());
  EXPECT_EQ(events.closeRequests, 2);
}

TEST_F(QtWindowHostTest, DestroyEndsTheEventLoopEvenBeforeItRuns) {
  host.Destroy();
  EXPECT_FALSE(host.Window().isVisible());
  QTimer guard;  // ends a loop that would not end
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(3000);
  // Qt ignores an exit requested before exec, so the host must make its request last until the
  // loop runs. The guard exits with 1, so 0 means the host ended the loop.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(events.closeRequests, 0) << "the program's own end asks nothing";
}

TEST_F(QtWindowHostTest, ClickActivationIsToldApartFromOtherActivation) {
  QWidget other;
  const auto activateOther = [&] {
    other.show();
    other.activateWindow();
    return QTest::qWaitForWindowActive(&other);
  };
  // Lets a late report of the activation from SetUp arrive before the list is cleared.
  QTest::qWait(300);
  events.activations.clear();

  ASSERT_TRUE(activateOther());
  host.Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !events.activations.empty(); }, 1000));
  EXPECT_EQ(events.activations, std::vector<int>{kActivatedOther});

  events.activations.clear();
  ASSERT_TRUE(activateOther());
  host.Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
  // The press comes after the window is active, yet the only report must be the click, so the host
  // may not report kActivatedOther at once.
  QTest::mousePress(&host.Canvas(), Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(events.activations, std::vector<int>{kActivatedByClick});
  EXPECT_EQ(events.mice.size(), 1u) << "the activating click is a click too";

  events.activations.clear();
  ASSERT_TRUE(activateOther());
  QTest::mousePress(&host.Canvas(), Qt::LeftButton, {}, QPoint(200, 200));
  host.Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
  EXPECT_EQ(events.activations, std::vector<int>{kActivatedByClick}) << "press first, activation after";
  // Waits for a second, delayed report of the same activation, which must not come.
  QTest::qWait(300);
  EXPECT_EQ(events.activations.size(), 1u);
}

}  // namespace
}  // namespace galvo
