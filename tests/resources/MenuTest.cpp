// The main menu and the accelerator table: every item with its exact text
// (the blanks that align the key hints included) and id, in menu order.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "resources/Resources.h"

namespace galvo {
namespace {

struct ExpectedItem {
  std::string_view popup;
  int id;  // 0: separator
  std::string_view text;
};

constexpr ExpectedItem kMenu[] = {
    {"&File", 101, "&New"},
    {"&File", 102, "&Open              F2"},
    {"&File", 103, "&Save              F3"},
    {"&File", 104, "Sa&ve as..."},
    {"&File", 0, ""},
    {"&File", 105, "Page se&tup"},
    {"&File", 106, "&Print               F5"},
    {"&File", 0, ""},
    {"&File", 107, "&Config write"},
    {"&File", 0, ""},
    {"&File", 108, "E&xit"},
    {"&Work", 201, "&Run             R"},
    {"&Work", 0, ""},
    {"&Work", 202, "&Measurement"},
    {"&Work", 203, "&Description"},
    {"&Range", 301, "&X axis             X"},
    {"&Range", 302, "&Y axis             Y"},
    {"&Range", 0, ""},
    {"&Range", 303, "&Current            C"},
    {"&Range", 304, "&Measurement period"},
    {"&Options", 401, "&2 electrodes"},
    {"&Options", 402, "&3 electrodes"},
    {"&Options", 403, "&4 electrodes"},
    {"&Options", 0, ""},
    {"&Options", 404, "&Slope analysis"},
    {"&Options", 0, ""},
    {"&Options", 1106, "Potential &limits..."},
    {"&Options", 1107, "Current &programme..."},
    {"&Methods", 501, "&Insert method"},
    {"&Methods", 502, "&Delete method"},
    {"&Methods", 0, ""},
    {"&Methods", 519, "Item"},
    {"&Setup", 601, "&Potential calibration"},
    {"&Setup", 602, "&Current calibration"},
    {"&Setup", 0, ""},
    {"&Setup", 603, "&ADC setup"},
    {"&Setup", 604, "&Graph setup"},
    {"&Analysis", 1101, "&Transition time      T"},
    {"&Analysis", 1102, "&Cell constants..."},
    {"&Analysis", 1103, "&Fit axes to data"},
    {"&Analysis", 0, ""},
    {"&Analysis", 1104, "Compare &with..."},
    {"&Analysis", 1105, "C&lear comparison"},
    {"&Help", 701, "&Help index       F1"},
    {"&Help", 702, "&Module info"},
    {"&Help", 703, "&About..."},
};

TEST(MainMenu, ItemsInOrderWithExactTextsAndIds) {
  const TMenuTemplate& menu = MainMenu();
  EXPECT_EQ(menu.name, "MENU_1");
  std::size_t k = 0;
  for (const TMenuPopup& popup : menu.popups) {
    for (const TMenuItem& item : popup.items) {
      ASSERT_LT(k, std::size(kMenu)) << "extra item " << item.text << " in " << popup.text;
      const ExpectedItem& want = kMenu[k];
      SCOPED_TRACE("item " + std::to_string(k) + " '" + std::string(want.text) + "'");
      EXPECT_EQ(popup.text, want.popup);
      EXPECT_EQ(item.separator, want.id == 0);
      EXPECT_EQ(item.id, want.id);
      EXPECT_EQ(item.text, want.text);
      ++k;
    }
  }
  EXPECT_EQ(k, std::size(kMenu)) << "items missing";
  EXPECT_EQ(menu.popups.size(), 8u);
}

// The described items are numbered by their menu; the additions (Analysis,
// Potential limits) from 1101 on, whatever popup holds them.
TEST(MainMenu, CommandIdsAreUniqueAndBelongToTheirMenu) {
  std::set<int> seen;
  int menuNumber = 0;
  for (const TMenuPopup& popup : MainMenu().popups) {
    const bool addition = popup.text == "&Analysis";
    if (!addition) ++menuNumber;
    for (const TMenuItem& item : popup.items) {
      if (item.separator) continue;
      EXPECT_TRUE(seen.insert(item.id).second) << item.id;
      if (addition || item.id > 1100)
        EXPECT_EQ(item.id / 100, 11) << item.text;
      else
        EXPECT_EQ(item.id / 100, menuNumber) << item.text;
    }
  }
}

// A mnemonic used twice in one popup would make Alt+letter pick the wrong item.
TEST(MainMenu, EachItemHasOneMnemonicUniqueInItsPopup) {
  const auto mnemonic = [](std::string_view text) {
    const std::size_t amp = text.find('&');
    if (amp == std::string_view::npos || amp + 1 >= text.size()) return '\0';
    EXPECT_EQ(text.find('&', amp + 1), std::string_view::npos) << text;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[amp + 1])));
  };
  std::set<char> popupKeys;
  for (const TMenuPopup& popup : MainMenu().popups) {
    EXPECT_TRUE(popupKeys.insert(mnemonic(popup.text)).second) << popup.text;
    std::set<char> keys;
    for (const TMenuItem& item : popup.items) {
      if (item.separator || item.id == 519) continue;  // the method placeholder has none
      const char key = mnemonic(item.text);
      EXPECT_NE(key, '\0') << item.text;
      EXPECT_TRUE(keys.insert(key).second) << item.text << " in " << popup.text;
    }
  }
}

TEST(MainAccelerators, PlainKeysToTheirCommands) {
  struct Entry {
    VirtualKey key;
    int command;
  };
  constexpr Entry kExpected[] = {
      {VirtualKey::R, 201},  {VirtualKey::M, 202},  {VirtualKey::D, 203},  {VirtualKey::X, 301},
      {VirtualKey::Y, 302},  {VirtualKey::C, 303},  {VirtualKey::P, 304},  {VirtualKey::F1, 701},
      {VirtualKey::F2, 102}, {VirtualKey::F3, 103}, {VirtualKey::F5, 106}, {VirtualKey::T, 1101},
  };
  const TAcceleratorTable& table = MainAccelerators();
  EXPECT_EQ(table.name, "MAIN_ACCEL");
  ASSERT_EQ(table.entries.size(), std::size(kExpected));
  std::set<int> keys;
  for (std::size_t k = 0; k < std::size(kExpected); ++k) {
    EXPECT_EQ(table.entries[k].key, kExpected[k].key) << k;
    EXPECT_EQ(table.entries[k].command, kExpected[k].command) << k;
    EXPECT_TRUE(keys.insert(static_cast<int>(table.entries[k].key)).second) << k;
  }
  // Every accelerator reaches a command that is in the menu.
  for (const TAccelerator& entry : table.entries) {
    bool found = false;
    for (const TMenuPopup& popup : MainMenu().popups)
      for (const TMenuItem& item : popup.items) found = found || item.id == entry.command;
    EXPECT_TRUE(found) << entry.command;
  }
}

}  // namespace
}  // namespace galvo
