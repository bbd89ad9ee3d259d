#pragma once
// The second mark of the slope analysis and the fit between the two marks,
// shown in status field 906. No line is drawn: the two crosses show the ends
// of the fitted stretch.

#include <cstddef>

namespace galvo {

struct TAnalysisContext;

// The Ctrl press with the option on and a first mark: the second cross moves
// to point `second`, fields 903 to 905 read it out, and the stretch from the
// first mark is fitted.
void SetSecondMark(const TAnalysisContext& c, std::size_t second);

// Field 906 = the fit of the stretch between the two marked points. When
// there is no fit (both marks on one point, or all points of the stretch at
// one time) the field is emptied: it never shows the slope of a stretch the
// crosses do not mark.
void ShowSlope(const TAnalysisContext& c);

}  // namespace galvo
