#pragma once
// "Analysis > Compare with..." and "Analysis > C&lear comparison": reference
// curves read from data files beside the experiment, which they never touch.

namespace galvo {

class TShell;
class TReferenceCurves;
struct TFileCommandContext;
struct TGraphStyle;

// The Open dialog for data files; the run chosen joins the reference curves
// and the legend inside the graph tells which file has which colour. A file
// that cannot be read is told as Open tells it, and nothing of it is shown.
void CompareWith(const TFileCommandContext& files, TReferenceCurves& references, const TGraphStyle& style);
void ClearComparison(TShell& shell, TReferenceCurves& references);

}  // namespace galvo
