#pragma once
// The graph setup dialog ("GRAPH_SETUP", command 604): the grid's mark type
// (radio buttons 103-106), the axis partition (edit 101, 2 to 255) and the
// line, mark and background colours (buttons 107-109, each through the
// colour chooser with the settings' 16 custom colours), with a small
// preview of the colours and the mark type drawn in the dialog.

#include <array>
#include <cstdint>

#include "core/Colour.h"
#include "platform/Surface.h"

namespace galvo {

class TShell;
struct TSettingsRecord;

// The dialog's one-shot timer: the preview is first drawn when it fires.
inline constexpr int kGraphSetupPreviewTimer = 1;
inline constexpr int kGraphSetupPreviewDelayMs = 500;

// What the dialog edits: consecutive fields of the live settings.
struct TGraphSetup {
  std::uint16_t markType = 2;  // pen style code: 5 none, 2 dots, 1 dash line, 0 solid line
  std::uint16_t axisPartition = 10;
  TColour line;
  TColour mark;
  TColour background;
  std::array<TColour, 16> customColours{};
};

// The preview in the dialog's client pixels (136, 38) to (234, 128): a
// black frame on the background colour, three horizontal and three
// vertical mark lines, and one period of a sine in the line colour.
void DrawGraphSetupPreview(Surface& surface, const TGraphSetup& setup);

// Runs the dialog on a copy of the live settings; OK with a valid partition
// stores it. Whichever button closed it, the curve pen is made anew and the
// window repainted.
void EditGraphSetup(TShell& shell, TSettingsRecord& settings, TPen& curvePen);

}  // namespace galvo
