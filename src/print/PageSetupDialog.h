#pragma once
// Page setup ("PAGE_SETUP", command 105): the printed frame's width and
// height (fields 101, 102) and its left and top margins (103, 104) in
// centimetres, the print font and its colour (button 105, the font chooser)
// and the colour of the printed curve (button 106, the colour chooser).

#include <string_view>

#include "config/PrintLayout.h"

namespace galvo {

class TShell;

// What OK makes of the four fields, each at most 20 characters: a frame
// size is taken when it reads as at least 1.0 and stays as it was
// otherwise; a margin is taken whatever it reads, 0.0 when it does not read
// at all. A field reads when, after leading blanks, the whole rest is one
// decimal number that a Real48 can hold.
void ReadPageSetupFields(std::string_view width, std::string_view height, std::string_view left, std::string_view top,
                         TPrintLayout& layout);

// Runs the dialog on a copy of the print layout block and gives the whole
// block back on OK; Cancel drops it, fonts and colours chosen meanwhile too.
void RunPageSetup(TShell& shell, TPrintLayout& layout);

}  // namespace galvo
