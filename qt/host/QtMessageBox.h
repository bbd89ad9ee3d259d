#pragma once
// Message boxes in the classic style words (platform/MessageBox.h): the low
// four bits choose the buttons, the next four the icon, the next four the
// default button; the answer is the classic button code.

#include <string_view>

class QWidget;

namespace galvo {

int RunMessageBox(QWidget* owner, std::string_view text, std::string_view caption, int style);

}  // namespace galvo
