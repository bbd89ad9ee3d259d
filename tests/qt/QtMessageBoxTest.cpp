/*
 * Runs the message box once for each row of a table, answers it by mouse, key or close box, and
 * compares the returned code with the row. Since the call blocks, a callback queued beforehand
 * reads the caption, text, icon and button count from the open box and then performs the row's
 * action.
 */
#include "host/QtMessageBox.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "QtTestSupport.h"
#include "platform/MessageBox.h"

namespace galvo {
namespace {

using testing::WhenModalShown;

// The button must exist in the box under test, as button() gives null for one that the style does
// not include.
std::function<void(QMessageBox&)> Click(QMessageBox::StandardButton which) {
  return [which](QMessageBox& box) { QTest::mouseClick(box.button(which), Qt::LeftButton); };
}
std::function<void(QMessageBox&)> Press(Qt::Key key) {
  return [key](QMessageBox& box) { QTest::keyClick(&box, key); };
}

// With OK alone, Esc still answers OK. With three buttons, Esc and the close box both mean Cancel,
// and Enter takes Yes, the default.
TEST(QtMessageBoxTest, StylesGiveTheClassicButtonCodes) {
  const struct {
    int style;
    const char* how;
    std::function<void(QMessageBox&)> act;
    int expected;
    QMessageBox::Icon icon;
  } cases[] = {
      {mb::kOkExclamation, "Enter", Press(Qt::Key_Return), mb::kIdOk, QMessageBox::Warning},
      {mb::kOkExclamation, "Esc", Press(Qt::Key_Escape), mb::kIdOk, QMessageBox::Warning},
      {mb::kOkStop, "OK", Click(QMessageBox::Ok), mb::kIdOk, QMessageBox::Critical},
      {mb::kYesNoCancelExclamation, "Yes", Click(QMessageBox::Yes), mb::kIdYes, QMessageBox::Warning},
      {mb::kYesNoCancelExclamation, "No", Click(QMessageBox::No), mb::kIdNo, QMessageBox::Warning},
      {mb::kYesNoCancelExclamation, "Cancel", Click(QMessageBox::Cancel), mb::kIdCancel, QMessageBox::Warning},
      {mb::kYesNoCancelExclamation, "Esc", Press(Qt::Key_Escape), mb::kIdCancel, QMessageBox::Warning},
      {mb::kYesNoCancelExclamation, "Enter", Press(Qt::Key_Return), mb::kIdYes, QMessageBox::Warning},
      {mb::kYesNoCancelExclamation, "close box", [](QMessageBox& b) { b.close(); }, mb::kIdCancel,
       QMessageBox::Warning},
      {36, "No", Click(QMessageBox::No), mb::kIdNo, QMessageBox::Question},
  };
  for (const auto& c : cases) {
    QString caption, text;
    // Starts at a value that no row expects, so a callback that never ran fails the icon check.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    WhenModalShown([&](QWidget& widget) {
      auto& box = *qobject_cast<QMessageBox*>(&widget);
      caption = box.windowTitle();
      text = box.text();
      icon = box.icon();
      buttons = static_cast<int>(box.buttons().size());
      // Comes last because it closes the box; everything of interest has to be copied out before.
      c.act(box);
    });
    EXPECT_EQ(RunMessageBox(nullptr, "Data not saved. Save the file?", "Galvotrace", c.style), c.expected)
        << c.style << " " << c.how;
    EXPECT_EQ(caption, QStringLiteral("Galvotrace"));
    EXPECT_EQ(text, QStringLiteral("Data not saved. Save the file?"));
    EXPECT_EQ(icon, c.icon) << c.style;
    // Three buttons for Yes, No and Cancel, two for style 36, and one for the OK styles.
    EXPECT_EQ(buttons, c.style == mb::kYesNoCancelExclamation ? 3 : (c.style == 36 ? 2 : 1)) << c.style;
  }
}

}  // namespace
}  // namespace galvo
