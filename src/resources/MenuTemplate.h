#pragma once
// Menus and accelerator tables as plain data.

#include <string_view>
#include <vector>

namespace galvo {

struct TMenuItem {
  int id = 0;             // 0 for a separator
  std::string_view text;  // "&" marks the mnemonic; empty for a separator
  bool separator = false;
};

struct TMenuPopup {
  std::string_view text;
  std::vector<TMenuItem> items;
};

struct TMenuTemplate {
  std::string_view name;
  std::vector<TMenuPopup> popups;
};

// Plain virtual keys (no Shift, Ctrl or Alt).
enum class VirtualKey : int {
  None = 0,
  Escape = 0x1B,
  F1 = 0x70,
  F2,
  F3,
  F4,
  F5,
  A = 'A',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
};

struct TAccelerator {
  VirtualKey key;
  int command;
};

struct TAcceleratorTable {
  std::string_view name;
  std::vector<TAccelerator> entries;
};

}  // namespace galvo
