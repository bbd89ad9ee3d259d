#pragma once
// An application-wide look at the user's input. Qt has no asynchronous key
// state, so the Esc key is followed here as its events pass; and while a run
// samples, every user input event is swallowed here (keys, shortcuts, mouse,
// wheel, touch, tablet, context menus, close requests) so that nothing acts
// after the run either, and only Esc is remembered.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace galvo {

class InputWatch final : public QObject {
 public:
  // Watches the application; `pressedInWindow` runs when a mouse button goes
  // down anywhere in `window` (not while input is dropped).
  InputWatch(QWidget& window, std::function<void()> pressedInWindow);
  ~InputWatch() override;
  InputWatch(const InputWatch&) = delete;
  InputWatch& operator=(const InputWatch&) = delete;

  bool EscapeDown() const { return escapeDown_; }

  void StartDropping();
  // Ends dropping; true when Esc went down while input was dropped.
  bool StopDropping();
  bool Dropping() const { return dropping_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowEscape(const QEvent& event);
  bool InWindow(QObject* watched) const;

  QPointer<QWidget> window_;
  std::function<void()> pressedInWindow_;
  bool escapeDown_ = false;
  bool dropping_ = false;
  bool escapeWhileDropping_ = false;
};

}  // namespace galvo
