#include "host/QtWindowHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <algorithm>

#include "host/BufferSurface.h"
#include "host/InputWatch.h"
#include "host/QtCommonDialogs.h"
#include "host/QtControls.h"
#include "host/QtDialogHost.h"
#include "host/QtFonts.h"
#include "host/QtHelpViewer.h"
#include "host/QtIcon.h"
#include "host/QtKeys.h"
#include "host/QtMenu.h"
#include "host/QtMessageBox.h"
#include "host/QtText.h"
#include "host/QtTextRenderer.h"
#include "resources/MenuTemplate.h"

namespace galvo {
namespace {

constexpr std::chrono::milliseconds kClickActivation{250};

// How often a run's turns show the run's new drawing. A showing that
// touches pixels the display server was given since Qt last waited for it
// costs a round trip (Qt waits until the server has read them before
// painting over them): 0.5 to 3 ms under Xvfb on a shared machine. A growing
// curve is shown without its open end (TDamage::TakeSettled), so its pieces
// never touch; ten showings a second keep it moving for the eye.
constexpr std::chrono::milliseconds kRunDrawingInterval{100};

// The damage shown again; during a run the curve's open end waits for the
// segments that follow it.
enum class Showing { All, Settled };
bool ShowDamage(QtCanvas& canvas, TDamage& damage, Showing showing) {
  if (damage.Empty()) return false;
  const TRect r = showing == Showing::Settled ? damage.TakeSettled() : damage.Take();
  if (r.left >= r.right) return false;
  canvas.update(r.left, r.top, r.Width(), r.Height());
  return true;
}

// A main-window button shows its mnemonic but has no Alt shortcut: on the
// classic desktop Alt and a letter open the menu bar, buttons outside a
// dialog never took them.
void SetButtonText(QAbstractButton& button, std::string_view text) {
  button.setText(ToQt(text));
  button.setShortcut(QKeySequence());
}

}  // namespace

class QtWindowHost::MainWindow final : public QMainWindow {
 public:
  explicit MainWindow(QtWindowHost& host) : host_(host) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (host_.Closing())
      event->accept();
    else
      event->ignore();
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) host_.Activated();
    if (event->type() == QEvent::WindowDeactivate) host_.Deactivated();
    return QMainWindow::event(event);
  }

 private:
  QtWindowHost& host_;
};

QtWindowHost::QtWindowHost()
    : window_(std::make_unique<MainWindow>(*this)), text_(std::make_unique<QtTextRenderer>(WindowFont())) {
  window_->setFont(WindowFont());
  canvas_ = new QtCanvas(*this, window_.get());
  window_->setCentralWidget(canvas_);
  menu_ = std::make_unique<QtMenu>(*window_->menuBar(), [this](int id) { Command(id); });
  watch_ = std::make_unique<InputWatch>(*window_, [this] { PressedInWindow(); });
  common_ = std::make_unique<QtCommonDialogs>(window_.get());
  help_ = std::make_unique<QtHelpViewer>();
  activation_.setSingleShot(true);
  QObject::connect(&activation_, &QTimer::timeout, [this] { ReportActivation(kActivatedOther); });
  // The classic default size: three quarters of the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) window_->resize(screen->availableSize() * 3 / 4);
}

// The window goes first, while everything its last events reach still exists.
QtWindowHost::~QtWindowHost() {
  destroyed_ = true;
  events_ = nullptr;
  activation_.stop();
  if (busy_) QGuiApplication::restoreOverrideCursor();
  help_.reset();
  shortcuts_.clear();
  window_.reset();
}

void QtWindowHost::Show() { window_->show(); }

QMainWindow& QtWindowHost::Window() const { return *window_; }
QtCanvas& QtWindowHost::Canvas() const { return *canvas_; }
QAction* QtWindowHost::MenuAction(int id) const { return menu_->Find(id); }
QtHelpViewer& QtWindowHost::Help() const { return *help_; }

QWidget* QtWindowHost::Child(int id) const {
  const auto found = children_.find(id);
  return found == children_.end() ? nullptr : found->second.data();
}

void QtWindowHost::SetEvents(WindowEvents* events) {
  events_ = events;
  const PixelBuffer& buffer = canvas_->Buffer();
  if (events_ && buffer.width() > 0 && buffer.height() > 0) events_->OnSize(buffer.width(), buffer.height());
}

void QtWindowHost::SetTitle(std::string_view title) {
  title_ = title;
  window_->setWindowTitle(ToQt(title));
}

std::string QtWindowHost::Title() const { return title_; }

void QtWindowHost::SetIcon(std::string_view iconName) {
  const QImage image = IconImage(iconName);
  if (!image.isNull()) window_->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void QtWindowHost::SetMenu(const TMenuTemplate& menu) { menu_->Build(menu); }
void QtWindowHost::CheckMenuItem(int id, bool checked) { menu_->Check(id, checked); }
void QtWindowHost::EnableMenuItem(int id, bool enabled) { menu_->Enable(id, enabled); }
void QtWindowHost::InsertMenuItem(int beforeId, int id, std::string_view text) { menu_->Insert(beforeId, id, text); }
void QtWindowHost::SetMenuItemText(int id, std::string_view text) { menu_->SetText(id, text); }
void QtWindowHost::DeleteMenuItem(int id) { menu_->Delete(id); }

// Window shortcuts act only while the main window is the active window: a
// modal dialog or message box is a window of its own and silences them.
void QtWindowHost::SetAccelerators(const TAcceleratorTable& table) {
  for (const QPointer<QShortcut>& shortcut : shortcuts_) delete shortcut.data();
  shortcuts_.clear();
  for (const TAccelerator& entry : table.entries) {
    const Qt::Key key = ToQtKey(entry.key);
    if (key == Qt::Key_unknown) continue;
    auto* shortcut = new QShortcut(QKeySequence(key), window_.get());
    shortcut->setContext(Qt::WindowShortcut);
    const int id = entry.command;
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, id] { Command(id); });
    shortcuts_.emplace_back(shortcut);
  }
}

// The controls never take the keyboard focus, so the accelerators keep
// working after a click on a button.
void QtWindowHost::CreateChild(ChildKind kind, int id, const TRect& rect, std::string_view text) {
  QWidget* widget = nullptr;
  switch (kind) {
    case ChildKind::BlackFrame: widget = MakeBlackFrame(*canvas_); break;
    case ChildKind::StatusField: {
      auto* label = new QLabel(canvas_);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setAutoFillBackground(true);
      QPalette palette = label->palette();
      palette.setColor(QPalette::Window, Qt::white);
      palette.setColor(QPalette::WindowText, Qt::black);
      label->setPalette(palette);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      label->setFocusPolicy(Qt::NoFocus);
      label->setText(ToQt(text));
      widget = label;
      break;
    }
    case ChildKind::PushButton: {
      auto* button = new QPushButton(canvas_);
      SetButtonText(*button, text);
      button->setFocusPolicy(Qt::NoFocus);
      button->setAutoDefault(false);
      button->setDefault(false);
      QObject::connect(button, &QPushButton::clicked, button, [this, id] { Command(id); });
      widget = button;
      break;
    }
  }
  widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  widget->show();
  if (id > 0) {
    widget->setObjectName(QString::number(id));
    children_[id] = widget;
  }
}

void QtWindowHost::SetChildText(int id, std::string_view text) {
  QWidget* widget = Child(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(ToQt(text));
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) SetButtonText(*button, text);
}

std::string QtWindowHost::ChildText(int id) const {
  QWidget* widget = Child(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) return FromQt(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return FromQt(button->text());
  return {};
}

TPoint QtWindowHost::ClientSize() const { return {canvas_->width(), canvas_->height()}; }

namespace {

TColour FromQtColour(const QColor& c) {
  return TColour::Rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
}

}  // namespace

TDesktopColours QtWindowHost::DesktopColours() const {
  const QPalette& palette = canvas_->palette();
  return {FromQtColour(palette.color(QPalette::Active, QPalette::Button)),
          FromQtColour(palette.color(QPalette::Active, QPalette::Base))};
}

// What is drawn between paints reaches the screen as the rectangle it
// changed, when the drawing is done (the surface goes) or, during a run, at
// the window's next turn.
std::unique_ptr<Surface> QtWindowHost::ClientSurface() {
  QPointer<QtCanvas> canvas = canvas_;
  std::shared_ptr<TDamage> damage = damage_;
  return std::make_unique<BufferSurface>(canvas_->Buffer(), *text_, damage_, [canvas, damage] {
    if (canvas) ShowDamage(*canvas, *damage, Showing::All);
  });
}

void QtWindowHost::Invalidate() {
  paintPending_ = true;
  canvas_->update();
}

void QtWindowHost::RepaintNow() {
  if (watch_->Dropping()) return;
  SyncSize();
  paintPending_ = false;
  if (events_) {
    BufferSurface surface(canvas_->Buffer(), *text_, nullptr);
    events_->OnPaint(surface);
  }
  canvas_->repaint();
  damage_->Take();  // all of it is on the screen now
}

void QtWindowHost::SyncSize() {
  PixelBuffer& buffer = canvas_->Buffer();
  const int width = canvas_->width(), height = canvas_->height();
  if (buffer.width() == width && buffer.height() == height) return;
  buffer.Resize(width, height);
  paintPending_ = true;
  canvas_->update();
  if (events_) events_->OnSize(width, height);
}

void QtWindowHost::CanvasResized() {
  if (!watch_->Dropping()) SyncSize();
}

void QtWindowHost::CanvasAboutToPaint() {
  if (watch_->Dropping()) return;
  SyncSize();
  if (!paintPending_ || !events_) return;
  paintPending_ = false;
  // A paint request starts from the window colour, as the class background
  // erases it, but for the area the paint covers whole anyway; RepaintNow
  // paints over what is there.
  PixelBuffer& buffer = canvas_->Buffer();
  FillOutside(buffer, events_->OpaqueArea(), DesktopColours().window.Argb());
  BufferSurface surface(buffer, *text_, nullptr);
  events_->OnPaint(surface);
}

void QtWindowHost::CanvasMouse(const TMouseEvent& event) {
  if (events_) events_->OnMouse(event);
}

void QtWindowHost::Command(int id) {
  if (events_) events_->OnCommand(id);
}

void QtWindowHost::SetCursor(Cursor cursor) {
  const bool busy = cursor == Cursor::Busy;
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

bool QtWindowHost::IsKeyDown(AsyncKey key) {
  switch (key) {
    case AsyncKey::Escape: return watch_->EscapeDown();
    case AsyncKey::Control: return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    case AsyncKey::Shift: return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  }
  return false;
}

int QtWindowHost::MessageBox(std::string_view text, std::string_view caption, int style) {
  return RunMessageBox(window_.get(), text, caption, style);
}

int QtWindowHost::RunModal(const TDialogTemplate& dialog, DialogHandler& handler) {
  QtDialogHost host(dialog, handler, window_.get(), help_.get());
  return host.Run();
}

CommonDialogs& QtWindowHost::Common() { return *common_; }

void QtWindowHost::ShowHelp(std::string_view helpFile) {
  QWidget* owner = QApplication::activeModalWidget();
  help_->Show(helpFile, owner ? *owner : static_cast<QWidget&>(*window_));
}

// Paints and system events run so the window stays alive; input is
// swallowed by the watch. Only what the run drew since it was last shown is
// shown again, at most every kRunDrawingInterval; what is left when the run
// ends is shown as its surface goes. Nothing at all is shown again in the
// fast regime, which draws nothing live. A size change waits until the run
// is over: the size is brought up to date from the event loop, where only
// the last call of a run leaves its request unanswered by another run step.
bool QtWindowHost::ProcessEventsDroppingInput() {
  watch_->StartDropping();
  const auto now = std::chrono::steady_clock::now();
  if (now - drawingShownAt_ >= kRunDrawingInterval && ShowDamage(*canvas_, *damage_, Showing::Settled))
    drawingShownAt_ = now;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  const bool escape = watch_->StopDropping();
  const PixelBuffer& buffer = canvas_->Buffer();
  if (buffer.width() != canvas_->width() || buffer.height() != canvas_->height())
    QTimer::singleShot(0, canvas_, [this] {
      if (!watch_->Dropping()) SyncSize();
    });
  return escape;
}

bool QtWindowHost::Closing() {
  if (destroyed_) return true;
  if (events_ && !events_->OnClose()) return false;
  Destroy();
  return true;
}

void QtWindowHost::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  activation_.stop();
  if (QTextBrowser* browser = help_->Browser()) browser->close();
  window_->hide();
  // Queued, so the program's event loop ends even when it has not started
  // yet; outside that loop (in a nested one, or none) it changes nothing.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtWindowHost::Activated() {
  if (destroyed_ || watch_->Dropping()) return;
  const auto now = std::chrono::steady_clock::now();
  // The press that activates the window was told as its activation already.
  if (pressWhileInactive_ && now - *pressWhileInactive_ < kClickActivation) {
    pressWhileInactive_.reset();
    return;
  }
  activation_.start(kClickActivation);
}

void QtWindowHost::Deactivated() {
  if (activation_.isActive()) {
    activation_.stop();
    ReportActivation(kActivatedOther);
  }
}

void QtWindowHost::PressedInWindow() {
  if (destroyed_) return;
  if (activation_.isActive()) {
    activation_.stop();
    ReportActivation(kActivatedByClick);
  } else if (!window_->isActiveWindow()) {
    // Told now, before the press is handled: an activation repaint that came
    // after it would erase what the press drew (a mark after a dialog closed).
    pressWhileInactive_ = std::chrono::steady_clock::now();
    ReportActivation(kActivatedByClick);
  }
}

void QtWindowHost::ReportActivation(int code) {
  if (destroyed_ || !events_ || watch_->Dropping()) return;
  events_->OnActivate(code);
}

}  // namespace galvo
