#include "host/QtMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "host/QtText.h"
#include "resources/MenuTemplate.h"

namespace galvo {

QtMenu::QtMenu(QMenuBar& bar, std::function<void(int)> command) : bar_(bar), command_(std::move(command)) {}

void QtMenu::Build(const TMenuTemplate& menu) {
  items_.clear();
  bar_.clear();
  for (const QPointer<QMenu>& popup : popups_)
    if (popup) popup->deleteLater();
  popups_.clear();
  for (const TMenuPopup& popup : menu.popups) {
    QMenu* qmenu = bar_.addMenu(ToQt(popup.text));
    popups_.emplace_back(qmenu);
    for (const TMenuItem& item : popup.items) {
      if (item.separator || item.id == 0)
        qmenu->addSeparator();
      else
        Add(*qmenu, nullptr, item.id, item.text);
    }
  }
}

QAction* QtMenu::Add(QMenu& menu, QAction* before, int id, std::string_view text) {
  auto* action = new QAction(ToQt(text), &menu);
  action->setMenuRole(QAction::NoRole);
  menu.insertAction(before, action);
  QObject::connect(action, &QAction::triggered, action, [this, id] { Triggered(id); });
  items_[id] = Item{action, &menu, false};
  return action;
}

// A check mark is the program's to set: a click on a checked item leaves it
// checked, as the classic menu does, and Qt's own toggling is undone. Only
// checked items are checkable, so unchecked ones show no empty box.
void QtMenu::Triggered(int id) {
  const auto found = items_.find(id);
  if (found == items_.end()) return;
  if (QAction* action = found->second.action) {
    action->setCheckable(found->second.checked);
    action->setChecked(found->second.checked);
  }
  command_(id);
}

void QtMenu::Check(int id, bool checked) {
  const auto found = items_.find(id);
  if (found == items_.end() || !found->second.action) return;
  found->second.checked = checked;
  found->second.action->setCheckable(checked);
  found->second.action->setChecked(checked);
}

void QtMenu::Enable(int id, bool enabled) {
  if (QAction* action = Find(id)) action->setEnabled(enabled);
}

void QtMenu::Insert(int beforeId, int id, std::string_view text) {
  const auto found = items_.find(beforeId);
  if (found == items_.end() || !found->second.action || !found->second.menu) return;
  Add(*found->second.menu, found->second.action, id, text);
}

void QtMenu::SetText(int id, std::string_view text) {
  if (QAction* action = Find(id)) action->setText(ToQt(text));
}

// The item may be the one whose command is running: it leaves the menu at
// once and is freed when the event loop next runs.
void QtMenu::Delete(int id) {
  const auto found = items_.find(id);
  if (found == items_.end()) return;
  if (QAction* action = found->second.action) {
    if (found->second.menu) found->second.menu->removeAction(action);
    action->deleteLater();
  }
  items_.erase(found);
}

QAction* QtMenu::Find(int id) const {
  const auto found = items_.find(id);
  return found == items_.end() ? nullptr : found->second.action.data();
}

}  // namespace galvo
