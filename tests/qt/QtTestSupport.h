#pragma once
// Helpers for driving the Qt host in tests: a recording WindowEvents, and a
// way to act on a modal window once its own event loop runs.

#include <gtest/gtest.h>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/Window.h"

// Readable failure messages for Qt texts (found through the argument's namespace).
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace galvo::testing {

struct RecordingEvents final : WindowEvents {
  std::vector<int> commands;
  std::vector<TMouseEvent> mice;
  std::vector<int> activations;
  std::vector<TPoint> sizes;
  int paints = 0;
  int closeRequests = 0;
  bool allowClose = true;
  std::function<void(Surface&)> paint;

  void OnCommand(int id) override { commands.push_back(id); }
  void OnPaint(Surface& surface) override {
    ++paints;
    if (paint) paint(surface);
  }
  void OnSize(int width, int height) override { sizes.push_back({width, height}); }
  void OnActivate(int code) override { activations.push_back(code); }
  void OnMouse(const TMouseEvent& event) override { mice.push_back(event); }
  bool OnClose() override {
    ++closeRequests;
    return allowClose;
  }
};

// Runs `act` on the modal window as soon as it is shown and active; the
// caller then opens it (exec) and its loop runs the timer. A window that
// never comes (or never goes) fails the test instead of hanging it.
inline void WhenModalShown(std::function<void(QWidget&)> act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (std::chrono::steady_clock::now() > deadline) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window to act on";
      if (modal) modal->close();
      return;
    }
    if (!modal || !modal->isVisible() || !modal->isActiveWindow()) return;
    timer->stop();
    timer->deleteLater();
    act(*modal);
  });
  timer->start();
}

}  // namespace galvo::testing
