#pragma once
// The commands of the "&Methods" menu: choosing a stored method, inserting
// the current record as a new method, deleting a method by its number.

#include "config/MethodMenu.h"

namespace galvo {

class TMainWindow;

// Command 519 - slot: makes the method in that slot current and applies it.
// A slot beyond the last method is no method; nothing happens.
void SelectMethod(TMainWindow& w, int slot);
template <int Slot>
void SelectMethodCommand(TMainWindow& w) {
  SelectMethod(w, Slot);
}

// Command 501: a copy of the current record under a typed name becomes the
// newest method (slot 0, the bottom item) and the current one. With ten
// methods user message 13 and nothing else.
void InsertMethod(TMainWindow& w);

// Command 502: deletes the method with the typed menu number. With a single
// method nothing happens; a text that is no number in the menu's range is
// ignored without a message.
void DeleteMethod(TMainWindow& w);

}  // namespace galvo
