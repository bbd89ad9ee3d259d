#include "host/InputWatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <utility>

namespace galvo {
namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Gesture:
    case QEvent::NativeGesture: return true;
    default: return false;
  }
}

bool IsPress(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::NonClientAreaMouseButtonPress;
}

}  // namespace

InputWatch::InputWatch(QWidget& window, std::function<void()> pressedInWindow)
    : window_(&window), pressedInWindow_(std::move(pressedInWindow)) {
  qApp->installEventFilter(this);
}

InputWatch::~InputWatch() {
  if (qApp) qApp->removeEventFilter(this);
}

void InputWatch::StartDropping() {
  dropping_ = true;
  escapeWhileDropping_ = false;
}

bool InputWatch::StopDropping() {
  dropping_ = false;
  return std::exchange(escapeWhileDropping_, false);
}

void InputWatch::FollowEscape(const QEvent& event) {
  if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease &&
      event.type() != QEvent::ShortcutOverride)
    return;
  const auto& key = static_cast<const QKeyEvent&>(event);
  if (key.key() != Qt::Key_Escape) return;
  if (event.type() == QEvent::KeyRelease) {
    if (!key.isAutoRepeat()) escapeDown_ = false;
    return;
  }
  escapeDown_ = true;
  if (dropping_) escapeWhileDropping_ = true;
}

bool InputWatch::InWindow(QObject* watched) const {
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && window_ && widget->window() == window_;
}

bool InputWatch::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  FollowEscape(*event);
  // A key released while another application had the keyboard never comes.
  if (type == QEvent::ApplicationDeactivate) escapeDown_ = false;
  if (dropping_) {
    if (IsUserInput(type)) return true;
    // Closing the window in the middle of a run would end the program under
    // the run's feet: the request is refused, as any other input is.
    if (type == QEvent::Close && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
      event->ignore();
      return true;
    }
    return false;
  }
  if (IsPress(type) && pressedInWindow_ && InWindow(watched)) pressedInWindow_();
  return false;
}

}  // namespace galvo
