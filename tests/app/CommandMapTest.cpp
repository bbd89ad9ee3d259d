// The command map: every menu item, accelerator key and tool-bar button
// reaches exactly one handler, and every menu item does something the user
// can see.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/CommandTable.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/Resources.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

std::vector<int> MenuItems() {
  std::vector<int> ids;
  for (const TMenuPopup& popup : MainMenu().popups)
    for (const TMenuItem& item : popup.items)
      if (!item.separator) ids.push_back(item.id);
  // The method items the list inserts above 519 at start-up.
  for (int id = cmd::kMethodSlot9; id < cmd::kMethodSlot0; ++id) ids.push_back(id);
  return ids;
}

TEST_F(AppTest, EveryMenuItemKeyAndButtonReachesExactlyOneHandler) {
  StartApp();
  std::set<int> sent;
  for (int id : MenuItems()) sent.insert(id);
  for (const TAccelerator& a : MainAccelerators().entries) sent.insert(a.command);
  int buttons = 0;
  for (const THeadlessChild& child : host->Children())
    if (child.kind == ChildKind::PushButton) sent.insert(child.id), ++buttons;
  EXPECT_EQ(buttons, 6);

  for (int id : sent) EXPECT_NE(FindCommand(id), nullptr) << id << " reaches no handler";
  const std::vector<int> routed = RoutedCommands();
  const std::set<int> distinct(routed.begin(), routed.end());
  EXPECT_EQ(distinct.size(), routed.size()) << "a number with two handlers";
  for (int id : routed) EXPECT_TRUE(sent.count(id)) << id << " has a handler but nothing sends it";
}

std::vector<std::uint32_t> Screen(const HeadlessWindowHost& host) {
  const PixelBuffer& p = host.Pixels();
  return {p.data(), p.data() + static_cast<std::size_t>(p.width()) * static_cast<std::size_t>(p.height())};
}

// Each item, chosen from the menu of a freshly started program with two
// methods, opens a dialog (its own or a common one), asks or tells
// something, opens help, changes or shows a check mark, draws, or ends the
// program. (Deleting needs a method to delete: with one alone it does
// nothing, as it always has; fitting the axes needs points.)
TEST_F(AppTest, EveryMenuItemDoesSomethingVisible) {
  for (int id : MenuItems()) {
    if (id >= cmd::kMethodSlot9 && id < cmd::kMethodSlot0 - 1) continue;  // beyond the two methods
    StartApp();
    host->ScriptDialog("METHOD_INSERT", [](HeadlessDialog& d) {
      d.Type(101, "Second");
      d.Press(1);
    });
    host->SendCommand(cmd::kInsertMethod);
    CurrentOf(window()).record.timeMax.Set("1 s");
    CurrentOf(window()).DeriveValues();
    if (id == cmd::kFitAxesToData)
      for (int k = 0; k < 3; ++k)
        PointsOf(window()).Append({*Real48::FromValue(k * 0.25L), *Real48::FromValue(0.1L * k)});
    host->PumpPaint();

    const std::size_t dialogs = host->DialogLog().size();
    const std::size_t boxes = host->MessageBoxes().size();
    const std::size_t help = host->HelpRequests().size();
    const HeadlessCommonDialogs& common = host->CommonDialogsScript();
    const std::size_t files =
        common.OpenFileRequests().size() + common.SaveFileRequests().size() + common.PrintRequests().size();
    const int paints = host->PaintCount();
    const std::vector<std::uint32_t> screen = Screen(*host);
    std::vector<bool> checks;
    for (int item : MenuItems()) checks.push_back(host->IsChecked(item));
    host->AnswerNextMessageBox(mb::kIdCancel);

    ASSERT_TRUE(host->SendCommand(id)) << id;
    host->PumpPaint();
    std::vector<bool> checksAfter;
    for (int item : MenuItems()) checksAfter.push_back(host->IsChecked(item));
    const bool visible =
        host->DialogLog().size() > dialogs || host->MessageBoxes().size() > boxes ||
        host->HelpRequests().size() > help ||
        common.OpenFileRequests().size() + common.SaveFileRequests().size() + common.PrintRequests().size() > files ||
        host->PaintCount() > paints || Screen(*host) != screen || checksAfter != checks || host->IsChecked(id) ||
        host->IsDestroyed();
    EXPECT_TRUE(visible) << "menu item " << id << " did nothing the user can see";
  }
}

}  // namespace
}  // namespace galvo::testing
