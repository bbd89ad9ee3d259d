#pragma once
// Controls the main window and the dialogs share.

class QFrame;
class QWidget;

namespace galvo {

// A black frame rectangle: a one-pixel black border, no text, no input.
QFrame* MakeBlackFrame(QWidget& parent);

}  // namespace galvo
