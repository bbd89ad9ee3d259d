#include "platform/headless/HeadlessMessageBoxes.h"

#include "platform/MessageBox.h"

namespace galvo {

int HeadlessMessageBoxes::Show(std::string_view text, std::string_view caption, int style, std::string_view dialog) {
  THeadlessMessageBox box{std::string(text), std::string(caption), style, 0, false, std::string(dialog)};
  if (!answers_.empty()) {
    box.answer = answers_.front();
    answers_.pop_front();
  } else if ((style & 0x0F) == 0) {  // the button group word: 0 is OK alone
    box.answer = mb::kIdOk;
  } else {
    box.answer = mb::kIdCancel;
    box.unanswered = true;
  }
  shown_.push_back(box);
  return box.answer;
}

}  // namespace galvo
