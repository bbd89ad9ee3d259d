#pragma once
// The groups the mouse work on the curve needs: the picture (graph view,
// curve pen, live settings), the record with its axis scales, the points,
// the file flags a correction touches, the run journal that keeps the
// corrected point, the mark and zoom state, and the transition mark.

namespace galvo {

class TDataPointList;
class TGraphView;
class TRunJournal;
class TShell;
class TTransitionMark;
struct TFileState;
struct TMarkState;
class TReferenceCurves;
struct TPen;
struct TRecordState;
struct TSettingsRecord;
struct TZoomState;

struct TAnalysisContext {
  TShell& shell;
  TFileState& files;
  TRecordState& current;
  TDataPointList& points;
  const TGraphView& graph;
  const TPen& curvePen;
  const TSettingsRecord& settings;
  TMarkState& marks;
  TZoomState& zoom;
  TRunJournal& journal;
  TTransitionMark& transition;  // a correction ends it
  const TReferenceCurves& references;  // drawn again under a corrected stretch
};

}  // namespace galvo
