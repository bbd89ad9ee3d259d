#pragma once
// A stand-in for the main window: records what the window tells it.

#include <functional>
#include <vector>

#include "platform/Window.h"

namespace galvo::test {

class RecordingEvents : public WindowEvents {
 public:
  void OnCommand(int id) override {
    commands.push_back(id);
    if (onCommand) onCommand(id);
  }
  void OnPaint(Surface& surface) override {
    ++paints;
    if (onPaint) onPaint(surface);
  }
  void OnSize(int width, int height) override { sizes.push_back({width, height}); }
  void OnActivate(int code) override { activations.push_back(code); }
  void OnMouse(const TMouseEvent& event) override { mice.push_back(event); }
  bool OnClose() override {
    ++closeRequests;
    return agreeToClose;
  }

  std::vector<int> commands;
  std::vector<TPoint> sizes;
  std::vector<int> activations;
  std::vector<TMouseEvent> mice;
  int paints = 0;
  int closeRequests = 0;
  bool agreeToClose = true;
  std::function<void(int)> onCommand;
  std::function<void(Surface&)> onPaint;
};

}  // namespace galvo::test
