#pragma once
// The Run command: one constant-current measurement for the whole time axis.

#include "core/Real48.h"

namespace galvo {

struct TRunContext;

// Tool-bar button and menu command 201 (accelerator R).
void RunMeasurement(const TRunContext& c);

// True when a run that ended at `elapsed` seconds overran a time axis of
// `timeMax` seconds by more than 5 %. Never true for a zero time axis, where
// the ratio has no meaning.
bool RunWasTooSlow(Extended elapsed, Extended timeMax);

}  // namespace galvo
