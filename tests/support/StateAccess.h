#pragma once
// The tests' door to the window's groups: to arrange a state the commands
// would take long to reach, and to look at what a command left. The program
// itself changes the experiment only through its steps; a test may set its
// parts directly (TExperimentAccess), which is what makes it a test door.

#include "app/MainWindow.h"
#include "files/Experiment.h"

namespace galvo {

struct TExperimentAccess {
  static TDataPointList& Points(TExperiment& e) { return e.points_; }
  static TFileState& Files(TExperiment& e) { return e.files_; }
  static TRunJournal& Journal(TExperiment& e) { return e.journal_; }
  static TRunProgramme& Programme(TExperiment& e) { return e.runProgramme_; }
};

namespace testing {

inline TWindowState& StateOf(TMainWindow& w) { return TStateAccess::Of(w); }
inline TExperiment& ExperimentOf(TMainWindow& w) { return StateOf(w).experiment; }
inline TRecordState& CurrentOf(TMainWindow& w) { return ExperimentOf(w).current(); }
inline TDataPointList& PointsOf(TMainWindow& w) { return TExperimentAccess::Points(ExperimentOf(w)); }
inline TFileState& FilesOf(TMainWindow& w) { return TExperimentAccess::Files(ExperimentOf(w)); }
inline TRunJournal& JournalOf(TMainWindow& w) { return TExperimentAccess::Journal(ExperimentOf(w)); }
inline TFileDialogState& FileDialogsOf(TMainWindow& w) { return StateOf(w).fileDialogs; }
inline const TWindowState& StateOf(const TMainWindow& w) { return TStateAccess::Of(w); }
inline const TRecordState& CurrentOf(const TMainWindow& w) { return StateOf(w).experiment.current(); }
inline const TDataPointList& PointsOf(const TMainWindow& w) { return StateOf(w).experiment.points(); }
inline const TFileState& FilesOf(const TMainWindow& w) { return StateOf(w).experiment.files(); }

}  // namespace testing
}  // namespace galvo
