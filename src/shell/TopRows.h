#pragma once
// The main window's top rows, in client pixels: six black status frames,
// the six status fields inside them, and the six tool-bar buttons below,
// each button overlapping its left neighbour by one pixel. The window
// creates them from this table, the graph fills the rest of the button row
// to the frames' right end, and a double click on the current field is
// found by its frame: one table, so the three cannot drift apart.

#include <array>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"

namespace galvo::top_rows {

struct TTopRowChild {
  ChildKind kind;
  int id;  // -1 for the frames
  TRect rect;
  std::string_view text;
};

constexpr TRect Box(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }

inline constexpr TRect kCurrentFrame = Box(90, -1, 81, 24);
inline constexpr TRect kLastFrame = Box(390, -1, 910, 24);
inline constexpr TRect kLastButton = Box(400, 22, 81, 25);

inline constexpr std::array<TTopRowChild, 18> kChildren{{
    {ChildKind::BlackFrame, -1, Box(-1, -1, 92, 24), ""},
    {ChildKind::BlackFrame, -1, kCurrentFrame, ""},
    {ChildKind::BlackFrame, -1, Box(170, -1, 81, 24), ""},
    {ChildKind::BlackFrame, -1, Box(250, -1, 81, 24), ""},
    {ChildKind::BlackFrame, -1, Box(330, -1, 61, 24), ""},
    {ChildKind::BlackFrame, -1, kLastFrame, ""},
    {ChildKind::StatusField, ids::kActivityField, Box(10, 3, 75, 18), ""},
    {ChildKind::StatusField, ids::kCurrentField, Box(100, 3, 70, 18), ""},
    {ChildKind::StatusField, ids::kTimeField, Box(180, 4, 70, 18), ""},
    {ChildKind::StatusField, ids::kPotentialField, Box(260, 4, 70, 18), ""},
    {ChildKind::StatusField, ids::kIndexField, Box(340, 4, 50, 18), ""},
    {ChildKind::StatusField, ids::kRangeField, Box(400, 4, 230, 18), ""},
    {ChildKind::PushButton, cmd::kRun, Box(0, 22, 81, 25), "&Run"},
    {ChildKind::PushButton, cmd::kParameters, Box(80, 22, 81, 25), "&Measur"},
    {ChildKind::PushButton, cmd::kDescription, Box(160, 22, 81, 25), "&Descr"},
    {ChildKind::PushButton, cmd::kOpen, Box(240, 22, 81, 25), "Open"},
    {ChildKind::PushButton, cmd::kSave, Box(320, 22, 81, 25), "Save"},
    {ChildKind::PushButton, cmd::kPrint, kLastButton, "Print"},
}};

// The tool-bar row to the right of its buttons, filled up to the column
// where the status frames above end, whatever the window's width, so the
// two rows stay one block. It starts under the last button's right edge,
// overlapping it by one pixel as the buttons overlap each other.
inline constexpr TRect kToolBarStrip{kLastButton.right - 1, kLastButton.top, kLastFrame.right, kLastButton.bottom};

// A double click opens the current box anywhere across the current field's
// frame, from the window's top down to two rows below the frame's last
// (the frame's bottom line and the row the buttons' top edges share).
constexpr bool InCurrentField(int x, int y) {
  return kCurrentFrame.left <= x && x < kCurrentFrame.right && y <= kCurrentFrame.bottom + 1;
}

}  // namespace galvo::top_rows
