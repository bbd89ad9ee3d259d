#include "host/QtMessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "host/QtText.h"
#include "platform/MessageBox.h"

namespace galvo {
namespace {

struct TButton {
  QMessageBox::StandardButton qt;
  int code;
};

std::vector<TButton> ButtonsOf(int style) {
  using B = QMessageBox;
  switch (style & 0xF) {
    case 1: return {{B::Ok, mb::kIdOk}, {B::Cancel, mb::kIdCancel}};
    case 2: return {{B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}};
    case 3: return {{B::Yes, mb::kIdYes}, {B::No, mb::kIdNo}, {B::Cancel, mb::kIdCancel}};
    case 4: return {{B::Yes, mb::kIdYes}, {B::No, mb::kIdNo}};
    case 5: return {{B::Retry, 4}, {B::Cancel, mb::kIdCancel}};
    default: return {{B::Ok, mb::kIdOk}};
  }
}

QMessageBox::Icon IconOf(int style) {
  switch (style & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// What closing the box without a button means: Cancel where there is one,
// OK on a box with only OK, otherwise the last button (No, Ignore).
int CodeWithoutButton(const std::vector<TButton>& buttons) {
  for (const TButton& b : buttons)
    if (b.code == mb::kIdCancel) return b.code;
  return buttons.back().code;
}

}  // namespace

int RunMessageBox(QWidget* owner, std::string_view text, std::string_view caption, int style) {
  const std::vector<TButton> buttons = ButtonsOf(style);
  QMessageBox box(IconOf(style), ToQt(caption), ToQt(text), QMessageBox::NoButton, owner);
  std::vector<std::pair<QAbstractButton*, int>> codes;
  for (const TButton& b : buttons) codes.emplace_back(box.addButton(b.qt), b.code);
  const std::size_t defaultIndex = static_cast<std::size_t>((style >> 8) & 0xF);
  box.setDefaultButton(static_cast<QPushButton*>(codes[defaultIndex < codes.size() ? defaultIndex : 0].first));
  for (const auto& [button, code] : codes)
    if (code == CodeWithoutButton(buttons)) box.setEscapeButton(button);
  box.exec();
  for (const auto& [button, code] : codes)
    if (box.clickedButton() == button) return code;
  return CodeWithoutButton(buttons);
}

}  // namespace galvo
