#pragma once
// Message boxes of the headless host: every box shown is recorded, and the
// answers come from a queue the test fills beforehand. Boxes of the main
// window and of dialogs share one queue, in the order they appear.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace galvo {

struct THeadlessMessageBox {
  std::string text;
  std::string caption;
  int style = 0;
  int answer = 0;
  // A box with a choice met an empty answer queue; it was closed as with
  // Esc (Cancel). A test that did not expect the question sees it here.
  bool unanswered = false;
  std::string dialog;  // template name of the dialog that owned it; empty: the main window
};

class HeadlessMessageBoxes {
 public:
  // The button the next box returns (mb::kIdYes, ...), whatever its style.
  void AnswerNext(int button) { answers_.push_back(button); }
  std::size_t PendingAnswers() const { return answers_.size(); }

  // With no answer queued an OK-only box returns OK, any other returns Cancel.
  int Show(std::string_view text, std::string_view caption, int style, std::string_view dialog);

  const std::vector<THeadlessMessageBox>& Shown() const { return shown_; }
  // Forgets the boxes shown so far, so a test sees only those of its next step.
  void ForgetShown() { shown_.clear(); }

 private:
  std::deque<int> answers_;
  std::vector<THeadlessMessageBox> shown_;
};

}  // namespace galvo
