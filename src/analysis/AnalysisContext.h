#pragma once
// The groups the mouse work on the curve needs: the picture (graph view,
// curve pen, live settings), the record with its axis scales, the points,
// the experiment a correction changes, the mark and zoom state, and the
// transition mark.

namespace galvo {

class TDataPointList;
class TExperiment;
class TGraphView;
class TShell;
class TTransitionMark;
struct TMarkState;
class TReferenceCurves;
struct TPen;
struct TRecordState;
struct TSettingsRecord;
struct TZoomState;

struct TAnalysisContext {
  TShell& shell;
  TExperiment& experiment;       // a correction goes through it
  TRecordState& current;         // the experiment's; zooming edits its axis texts
  const TDataPointList& points;  // the experiment's
  const TGraphView& graph;
  const TPen& curvePen;
  const TSettingsRecord& settings;
  TMarkState& marks;
  TZoomState& zoom;
  TTransitionMark& transition;         // a correction ends it
  const TReferenceCurves& references;  // drawn again under a corrected stretch
};

}  // namespace galvo
