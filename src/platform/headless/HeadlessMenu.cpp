#include "platform/headless/HeadlessMenu.h"

#include <algorithm>

namespace galvo {

void HeadlessMenu::Build(const TMenuTemplate& menu) {
  popups_.clear();
  for (const TMenuPopup& popup : menu.popups) {
    THeadlessPopup built{std::string(popup.text), {}};
    for (const TMenuItem& item : popup.items)
      built.items.push_back({item.separator ? 0 : item.id, std::string(item.text), item.separator, false, true});
    popups_.push_back(std::move(built));
  }
}

const THeadlessMenuItem* HeadlessMenu::Find(int id) const {
  if (id == 0) return nullptr;  // separators have no number to address them by
  for (const THeadlessPopup& popup : popups_)
    for (const THeadlessMenuItem& item : popup.items)
      if (!item.separator && item.id == id) return &item;
  return nullptr;
}

THeadlessMenuItem* HeadlessMenu::Find(int id) {
  return const_cast<THeadlessMenuItem*>(static_cast<const HeadlessMenu&>(*this).Find(id));
}

bool HeadlessMenu::Check(int id, bool checked) {
  THeadlessMenuItem* item = Find(id);
  if (item) item->checked = checked;
  return item != nullptr;
}

bool HeadlessMenu::Enable(int id, bool enabled) {
  THeadlessMenuItem* item = Find(id);
  if (item) item->enabled = enabled;
  return item != nullptr;
}

bool HeadlessMenu::Insert(int beforeId, int id, std::string_view text) {
  if (beforeId == 0) return false;
  for (THeadlessPopup& popup : popups_) {
    auto at = std::find_if(popup.items.begin(), popup.items.end(),
                           [&](const THeadlessMenuItem& item) { return !item.separator && item.id == beforeId; });
    if (at == popup.items.end()) continue;
    popup.items.insert(at, {id, std::string(text), false, false, true});
    return true;
  }
  return false;
}

bool HeadlessMenu::SetText(int id, std::string_view text) {
  THeadlessMenuItem* item = Find(id);
  if (item) item->text = std::string(text);
  return item != nullptr;
}

bool HeadlessMenu::Delete(int id) {
  if (id == 0) return false;
  for (THeadlessPopup& popup : popups_) {
    auto at = std::find_if(popup.items.begin(), popup.items.end(),
                           [&](const THeadlessMenuItem& item) { return !item.separator && item.id == id; });
    if (at == popup.items.end()) continue;
    popup.items.erase(at);
    return true;
  }
  return false;
}

std::string HeadlessMenu::Text(int id) const {
  const THeadlessMenuItem* item = Find(id);
  return item ? item->text : std::string();
}

bool HeadlessMenu::IsChecked(int id) const {
  const THeadlessMenuItem* item = Find(id);
  return item && item->checked;
}

bool HeadlessMenu::IsEnabled(int id) const {
  const THeadlessMenuItem* item = Find(id);
  return item && item->enabled;
}

std::vector<int> HeadlessMenu::Ids(int popupIndex) const {
  std::vector<int> ids;
  if (popupIndex < 0 || static_cast<std::size_t>(popupIndex) >= popups_.size()) return ids;
  for (const THeadlessMenuItem& item : popups_[static_cast<std::size_t>(popupIndex)].items) ids.push_back(item.id);
  return ids;
}

}  // namespace galvo
