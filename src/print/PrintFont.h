#pragma once
// The print font between the settings' LOGFONT and the window library's font
// terms: for the font chooser of Page setup, and scaled for one print job.

#include "config/LogFont.h"
#include "core/Colour.h"
#include "platform/CommonDialogs.h"

namespace galvo {

// The font chooser's starting point: the LOGFONT's face, height, weight and
// effects, with `colour` as the chosen colour.
TFontChoice FontChoiceOf(const TLogFont& font, TColour colour);

// What the chooser gives back, written into the LOGFONT: face (at most 31
// characters), height, weight and the three effects. The fields the chooser
// has no say in (width, escapement, orientation, character set, precisions,
// quality, pitch) keep their values.
void StoreFontChoice(const TFontChoice& choice, TLogFont& font);

// The printer font of one job: the print font with its height scaled to the
// printer, R(pixels per inch in y * 0.01 * height) (halves to even), limited
// to the 16-bit range the LOGFONT holds. The settings keep their value.
TFontChoice PrinterFont(const TLogFont& font, TColour colour, int pixelsPerInchY);

}  // namespace galvo
