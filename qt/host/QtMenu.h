#pragma once
// The main window's menu bar, built from its template, with the items
// addressed by command number as the program knows them.

#include <QPointer>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace galvo {

struct TMenuTemplate;

class QtMenu {
 public:
  QtMenu(QMenuBar& bar, std::function<void(int)> command);

  void Build(const TMenuTemplate& menu);
  void Check(int id, bool checked);
  void Enable(int id, bool enabled);
  // Nothing happens when `beforeId` is not in the menu.
  void Insert(int beforeId, int id, std::string_view text);
  void SetText(int id, std::string_view text);
  void Delete(int id);

  // nullptr for an id not in the menu.
  QAction* Find(int id) const;

 private:
  struct Item {
    QPointer<QAction> action;
    QPointer<QMenu> menu;
    bool checked = false;
  };

  QAction* Add(QMenu& menu, QAction* before, int id, std::string_view text);
  void Triggered(int id);

  QMenuBar& bar_;
  std::function<void(int)> command_;
  std::map<int, Item> items_;
  std::vector<QPointer<QMenu>> popups_;
};

}  // namespace galvo
