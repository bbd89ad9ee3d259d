#pragma once
// The main window: it owns the whole state of the program for its whole
// life, in groups, each specified by the subsystem that writes it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "analysis/MarkState.h"
#include "calib/CalibrationTable.h"
#include "config/ConfigRecord.h"
#include "config/SettingsRecord.h"
#include "core/Real48.h"
#include "data/DataPoint.h"
#include "data/DiskSpace.h"
#include "data/MeasurementRecord.h"
#include "drivers/Instrument.h"
#include "graph/GraphView.h"
#include "measure/RunClock.h"
#include "measure/RunValues.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "print/PrintSetupRecord.h"
#include "units/AxisScale.h"

namespace galvo {

// Ids of the child controls of the top rows.
namespace ids {
inline constexpr int kActivityField = 901;
inline constexpr int kCurrentField = 902;
inline constexpr int kTimeField = 903;
inline constexpr int kPotentialField = 904;
inline constexpr int kIndexField = 905;
inline constexpr int kRangeField = 906;
}  // namespace ids

// The free space of the drive holding a directory; none when unknown.
using FreeSpaceQuery = std::function<std::optional<std::uintmax_t>(const std::filesystem::path&)>;

struct TFileState {
  bool modified = false;  // the points on screen are not saved
  bool untitled = true;   // no file name yet
  std::string fileTitle;  // at most 79 characters, Windows-1252
  int saveAsFilterIndex = 1;
  // The file last chosen in a file dialog, in full: the file dialogs leave
  // the current directory alone, so every file operation uses this path.
  std::filesystem::path filePath;
  // That file's directory in full, shown first by the next file dialog when
  // the settings' dialog directory cannot hold it.
  std::filesystem::path lastDirectory;
  // Asked before a data file or an export is written (tests report a full disk).
  FreeSpaceQuery freeSpace = FreeSpace;
};

// What start-up could not use, shown once the window is up.
struct TStartupProblems {
  std::string config;
  std::string calibration;
};

class TMainWindow final : public WindowEvents {
 public:
  // Builds everything a window needs before it is shown, in the start-up
  // order: menu, icon, point list, child controls, the configuration, the
  // calibration table, the derived values, the start directory.
  TMainWindow(WindowHost& host, Instrument instrument);
  ~TMainWindow() override;
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  // After the window and its child controls exist.
  void SetupWindow();
  // Tells the user once what could not be read at start-up.
  void ReportStartupProblems();

  // WindowEvents
  void OnCommand(int id) override;
  void OnPaint(Surface& surface) override;
  void OnSize(int width, int height) override;
  void OnActivate(int code) override;
  void OnMouse(const MouseEvent& event) override;
  bool OnClose() override;

  // Shared helpers.
  bool ConfirmDiscard();
  void ClearMeasurement();
  void New();
  void Exit();
  void RepaintNow();
  int ShowUserMessage(int code);
  void StoreRecordInMethod();
  void ApplyMethod();
  void BuildMethodMenu();
  // Re-derives the axis scales and the current value from the record's
  // texts; a text that does not parse leaves its value as it was.
  void DeriveValues();
  void DrawGraphFrame();          // on the whole client area
  void DrawGraphFrame(Surface& surface);
  void PaintGraph(Surface& surface);
  void PlotPoint(Extended time, Extended potential, Surface& surface);
  void RebuildCurvePen();
  void SetWindowTitle();
  void SetStatus(int id, std::string_view text);
  TGraphInputs GraphInputs() const;

  WindowHost& host() { return host_; }
  Instrument& instrument() { return instrument_; }

  // --- state, in groups ---
  TFileState files;
  std::filesystem::path startDirectory;
  TPrintSetupRecord printSetup;
  TConfigRecord config;        // methods, names, indexes, stored settings
  TSettingsRecord settings;    // the live settings
  TMeasurementRecord record;   // the current record
  TCalibrationTable calibration;
  TAxisScale timeScale;
  TAxisScale potentialScale;
  Real48 currentValue;         // amperes
  TRunValues run;
  WallClock wallClock = LocalNow;  // the moment a run stamps into the record
  TGraphView graph;
  TPen curvePen;
  TDataPointList points;
  TMarkState marks;
  TStartupProblems startupProblems;
  bool destroyed = false;

 private:
  void CreateTopRows();
  void LoadConfiguration();

  WindowHost& host_;
  Instrument instrument_;
};

}  // namespace galvo
