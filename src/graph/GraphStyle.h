#pragma once
// How the graph looks, taken from the live settings for each redraw.

#include "core/Colour.h"
#include "platform/Surface.h"

namespace galvo {

struct TSettingsRecord;

struct TGraphStyle {
  PenStyle markType = PenStyle::Dot;  // line style of the grid
  int axisPartition = 10;             // grid divisions per axis, one number for both
  TColour line = colours::kBlack;     // the measured curve
  TColour mark = colours::kBlack;     // zero lines and grid
  TColour background = colours::kWhite;

  // The curve pen the main window keeps: solid, 1 pixel, in the line colour.
  TPen CurvePen() const { return TPen{PenStyle::Solid, 1, line}; }
};

// The mark type code of the settings as a pen style: 0 solid, 1 dash, 2 dots,
// 5 none. The graph setup stores no other code, so any other value comes from
// a damaged file and draws as the default, dots.
PenStyle MarkTypePenStyle(int markType);

// The style of the live settings.
TGraphStyle GraphStyleOf(const TSettingsRecord& settings);

}  // namespace galvo
