#pragma once
// The main window: it owns the whole state of the program for its whole
// life, in groups, each specified by the subsystem that writes it. Commands
// reach the window only through the command table, which hands each the
// groups it works on and the window's shared steps (TShell).

#include <filesystem>
#include <optional>
#include <string>

#include "analysis/AnalysisContext.h"
#include "analysis/MarkState.h"
#include "analysis/ZoomState.h"
#include "app/StartupConf.h"
#include "calib/CalibrationContext.h"
#include "calib/CalibrationTable.h"
#include "chrono/CellConstants.h"
#include "chrono/TransitionCommand.h"
#include "chrono/TransitionMark.h"
#include "config/ConfigRecord.h"
#include "config/MethodCommands.h"
#include "config/SettingsRecord.h"
#include "drivers/Instrument.h"
#include "files/Experiment.h"
#include "files/FileCommands.h"
#include "files/FileState.h"
#include "files/JournalRecovery.h"
#include "graph/GraphView.h"
#include "graph/ReferenceCurves.h"
#include "measure/CurrentProgrammeSetting.h"
#include "measure/MeasureContext.h"
#include "measure/PotentialLimits.h"
#include "measure/RunClock.h"
#include "measure/RunValues.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "print/PrintContext.h"
#include "print/PrintSetupRecord.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"

namespace galvo {

// What start-up could not use, shown once the window is up.
struct TStartupProblems {
  std::string config;
  std::string calibration;
  std::string record;       // texts of the current method that did not parse
  std::string programConf;  // every line of galvotrace.conf that cannot be used
};

// The program's state, in groups. The window holds it privately: commands
// get the groups they work on through the contexts below, and the tests'
// fixture through TStateAccess.
struct TWindowState {
  TWindowState(TJournalPlace journalPlace, std::filesystem::path programConfFile);

  TExperiment experiment;  // the record, the points, the file flags, the run journal
  TFileDialogState fileDialogs;
  std::filesystem::path startDirectory;
  TPrintSetupRecord printSetup;
  TConfigRecord config;      // methods, names, indexes, stored settings
  TSettingsRecord settings;  // the live settings
  TCalibrationTable calibration;
  TRunValues run;
  WallClock wallClock = LocalNow;  // the moment a run stamps into the record
  TGraphView graph;
  TPen curvePen;
  TMarkState marks;
  TZoomState zoom;
  TStartupProblems startupProblems;
  TTransitionMark transition;
  TPotentialLimits limits;
  std::optional<TCellConstants> cellConstants;  // none until all three are set
  TCurrentProgramme programme;                  // what a run sources; empty: the record's current
  TReferenceCurves references;                  // earlier runs under the curve; no part of the experiment
  std::filesystem::path programConf;            // galvotrace.conf; none when empty
};

class TMainWindow final : public WindowEvents, public TShell, private TWindowState {
 public:
  // Builds everything a window needs before it is shown, in the start-up
  // order: menu, icon, point list, child controls, the configuration, the
  // calibration table, the derived values, the start directory. The run
  // journal is kept in `journalPlace`; none with an empty one. The settings
  // of galvotrace.conf come from `conf`, read once at start-up.
  TMainWindow(WindowHost& host, Instrument instrument, TJournalPlace journalPlace, const TStartupConf& conf);
  ~TMainWindow() override;
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  // After the window and its child controls exist.
  void SetupWindow();
  // Tells the user once what could not be read at start-up.
  void ReportStartupProblems();
  // Offers the measurements that programs which no longer run left unsaved.
  void RecoverLeftMeasurements();

  // WindowEvents
  void OnCommand(int id) override;
  void OnPaint(Surface& surface) override;
  TRect OpaqueArea() const override;
  void OnSize(int width, int height) override;
  void OnActivate(int code) override;
  void OnMouse(const TMouseEvent& event) override;
  bool OnClose() override;

  // TShell
  WindowHost& Host() override { return host_; }
  bool ConfirmDiscard() override;
  void RepaintNow() override;
  int ShowUserMessage(int code) override;
  void SetStatus(int id, std::string_view text) override;
  void DrawGraphFrame() override;
  void SetWindowTitle() override;
  void StoreRecordInMethod() override;

  void ClearMeasurement();
  void New();
  void Exit();

  // The groups each command family works on.
  TFileCommandContext FileContext();
  TParameterContext ParameterContext();
  TRunContext RunContext();
  TMethodContext MethodContext();
  TCalibrationContext CalibrationContext();
  TPrintContext PrintContext();
  TAnalysisContext AnalysisContext();
  TRecoveryContext RecoveryContext();
  TTransitionContext TransitionContext();
  Instrument& instrument() { return instrument_; }

 private:
  friend struct TStateAccess;

  void CreateTopRows();
  void LoadConfiguration();
  void TakeProgramConf(const TStartupConf& conf);
  void DrawGraphFrame(Surface& surface);
  TGraphInputs GraphInputs() const;
  // The read-outs and marks belong to the picture a frame replaces.
  void ForgetPicture();

  WindowHost& host_;
  Instrument instrument_;
};

// The door to the window's groups for the command table, which hands each
// handler the groups it works on, and for the tests' fixture.
struct TStateAccess {
  static TWindowState& Of(TMainWindow& window) { return window; }
  static const TWindowState& Of(const TMainWindow& window) { return window; }
};

}  // namespace galvo
