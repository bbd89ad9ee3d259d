#pragma once
// The headless window's menu: popups of items built from a menu template,
// then checked, greyed, inserted, relabelled and deleted by command number.

#include <string>
#include <string_view>
#include <vector>

#include "resources/MenuTemplate.h"

namespace galvo {

struct THeadlessMenuItem {
  int id = 0;  // 0 for a separator
  std::string text;
  bool separator = false;
  bool checked = false;
  bool enabled = true;
};

struct THeadlessPopup {
  std::string text;
  std::vector<THeadlessMenuItem> items;
};

class HeadlessMenu {
 public:
  void Build(const TMenuTemplate& menu);

  // Each returns false when no item has the command number (nothing changes).
  bool Check(int id, bool checked);
  bool Enable(int id, bool enabled);
  // Inserts a new item immediately before the item `beforeId`, in its popup.
  bool Insert(int beforeId, int id, std::string_view text);
  bool SetText(int id, std::string_view text);
  bool Delete(int id);

  bool Has(int id) const { return Find(id) != nullptr; }
  // Empty when no item has the number.
  std::string Text(int id) const;
  bool IsChecked(int id) const;
  bool IsEnabled(int id) const;
  // Command numbers of a popup from top to bottom; separators count as 0.
  std::vector<int> Ids(int popupIndex) const;
  const std::vector<THeadlessPopup>& Popups() const { return popups_; }

 private:
  THeadlessMenuItem* Find(int id);
  const THeadlessMenuItem* Find(int id) const;

  std::vector<THeadlessPopup> popups_;
};

}  // namespace galvo
