#pragma once
// The fonts are pinned so that texts, status fields and dialogs measure the
// same on every machine: the layouts are given in fixed pixels and dialog
// units, and a theme font would push texts out of their boxes.

#include <QFont>

namespace galvo {

// The main window's controls and the text drawn on the graph: about the
// width of the classic system font, so the fixed status fields hold their
// texts.
QFont WindowFont();

// Dialogs: close to the classic 8-point dialog font, whose average character
// of 6 by 13 pixels the dialog units are based on.
QFont DialogFont();

}  // namespace galvo
