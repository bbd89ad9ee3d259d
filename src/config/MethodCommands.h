#pragma once
// The commands of the "&Methods" menu: choosing a stored method, inserting
// the current record as a new method, deleting a method by its number.

#include "config/MethodMenu.h"

namespace galvo {

class TShell;
struct TConfigRecord;
struct TRecordState;

// The groups the method commands work on: the stored methods and the
// current record they are copied from and into.
struct TMethodContext {
  TShell& shell;
  TConfigRecord& config;
  TRecordState& current;
};

// Writes the method labels and the check mark, copies the current method
// into the current record, derives its values, shows the current text in
// field 902 and repaints at once.
void ApplyMethod(const TMethodContext& c);
// At start-up: the menu grows from its one placeholder to the stored methods.
void BuildMethodMenu(const TMethodContext& c);

// Command 519 - slot: makes the method in that slot current and applies it.
// A slot beyond the last method is no method; nothing happens.
void SelectMethod(const TMethodContext& c, int slot);

// Command 501: a copy of the current record under a typed name becomes the
// newest method (slot 0, the bottom item) and the current one. With ten
// methods user message 13 and nothing else.
void InsertMethod(const TMethodContext& c);

// Command 502: deletes the method with the typed menu number. With a single
// method nothing happens; a text that is no number in the menu's range is
// ignored without a message.
void DeleteMethod(const TMethodContext& c);

}  // namespace galvo
