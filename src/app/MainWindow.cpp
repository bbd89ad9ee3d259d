#include "app/MainWindow.h"

#include "analysis/AnalysisMouse.h"
#include "app/CommandTable.h"
#include "chrono/TransitionJson.h"
#include "config/ConfigFile.h"
#include "config/MethodCommands.h"
#include "config/MethodMenu.h"
#include "drivers/VornLibrary.h"
#include "graph/GraphStyle.h"
#include "platform/MessageBox.h"
#include "resources/Resources.h"
#include "shell/TopRows.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

constexpr std::uint16_t kMainWindowHandle = 1;

}  // namespace

TWindowState::TWindowState(TJournalPlace journalPlace, std::filesystem::path programConfFile)
    : experiment(std::move(journalPlace)), programConf(std::move(programConfFile)) {}

TMainWindow::TMainWindow(WindowHost& host, Instrument instrument, TJournalPlace journalPlace, const TStartupConf& conf)
    : TWindowState(std::move(journalPlace), conf.file), host_(host), instrument_(instrument) {
  host_.SetTitle(WindowTitle(""));
  host_.SetMenu(MainMenu());
  host_.SetIcon("ICON_1");
  // The point list exists from construction (a member with its full capacity).
  CreateTopRows();
  LoadConfiguration();
  TakeProgramConf(conf);
  TRecordState& current = experiment.current();
  startupProblems.record = UnreadTextsReport(current.record, current.DeriveValues());
  // The data file codec knows its three object types itself; there is no
  // stream registry to fill.
  std::error_code ec;
  startDirectory = std::filesystem::current_path(ec);
  host_.SetEvents(this);
}

TMainWindow::~TMainWindow() { host_.SetEvents(nullptr); }

void TMainWindow::CreateTopRows() {
  for (const auto& c : top_rows::kChildren) host_.CreateChild(c.kind, c.id, c.rect, c.text);
}

void TMainWindow::LoadConfiguration() {
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  TConfigLoad loaded = LoadConfig(here);
  config = loaded.image;
  experiment.current().record = loaded.current;
  settings = loaded.live;
  startupProblems.config = loaded.problem;

  TCalibrationLoad cal = LoadCalibrationTable(here);
  calibration = cal.table;
  startupProblems.calibration = cal.problem;
}

void TMainWindow::TakeProgramConf(const TStartupConf& conf) {
  limits = ReadPotentialLimits(conf.load.conf).limits;
  cellConstants = ReadCellConstants(conf.load.conf).constants;
  programme = ReadCurrentProgramme(conf.load.conf).programme;
  for (const std::string& m : StartupConfProblems(conf))
    startupProblems.programConf += (startupProblems.programConf.empty() ? "" : "\n") + m;
}

void TMainWindow::SetupWindow() {
  for (std::uint8_t n = 2; n <= 4; ++n)
    if (!instrument_.vorn->VornSupportsElectrodes(n)) host_.EnableMenuItem(cmd::kElectrodeBase + n, false);
  host_.CheckMenuItem(cmd::kElectrodeBase + settings.electrodes, true);
  if (settings.slopeAnalysis.Get() == TSettingsRecord::kSlopeAnalysisOn) host_.CheckMenuItem(cmd::kSlopeAnalysis, true);

  experiment.Clear();
  fileDialogs.saveAsFilterIndex = 1;
  curvePen = GraphStyleOf(settings).CurvePen();
  printSetup = TPrintSetupRecord::ForOwner(kMainWindowHandle);
  marks.ForgetMarks();
  zoom = {};
  BuildMethodMenu(MethodContext());
  ApplyMethod(MethodContext());
}

void TMainWindow::ReportStartupProblems() {
  for (const std::string* problem :
       {&startupProblems.config, &startupProblems.calibration, &startupProblems.record, &startupProblems.programConf})
    if (!problem->empty()) ShowProblem(host_, *problem);
  startupProblems = {};
}

void TMainWindow::RecoverLeftMeasurements() { galvo::RecoverLeftMeasurements(RecoveryContext()); }

// --- window events ---

void TMainWindow::OnCommand(int id) {
  if (const CommandHandler handler = FindCommand(id)) handler(*this);
}

// The one paint path: the graph view draws frame and curve (the transition
// mark under it), and the read-outs and marks of the old picture go with it.
void TMainWindow::OnPaint(Surface& surface) {
  const TGraphInputs inputs = GraphInputs();
  graph.PaintGraph(surface, inputs, experiment.points(), curvePen, [&](Surface& s) {
    DrawTransitionMark(s, graph, inputs.style, transition, experiment.pointsRevision());
  });
  ForgetPicture();
}

// The frame fills the graph rectangle and outlines it, unclipped.
TRect TMainWindow::OpaqueArea() const { return graph.OpaqueArea(); }

void TMainWindow::OnSize(int width, int height) { graph.Resize(width, height); }

void TMainWindow::OnActivate(int code) {
  if (code == kActivatedByClick) RepaintNow();
}

void TMainWindow::OnMouse(const TMouseEvent& event) {
  if (const int command = HandleMouse(AnalysisContext(), event)) OnCommand(command);
}

bool TMainWindow::OnClose() {
  if (!ConfirmDiscard()) return false;
  experiment.Abandon();
  return true;
}

// --- shared helpers ---

bool TMainWindow::ConfirmDiscard() {
  if (!experiment.files().modified) return true;
  switch (ShowUserMessage(msg::kDataNotSaved)) {
    case mb::kIdYes:
      OnCommand(cmd::kSave);
      // The points may go only when they were saved: a cancelled Save-as
      // dialog or a failed write keeps them, as Cancel would.
      return !experiment.files().modified;
    case mb::kIdNo: return true;
    default: return false;
  }
}

void TMainWindow::ClearMeasurement() {
  experiment.Clear();
  for (int id : {ids::kTimeField, ids::kPotentialField, ids::kIndexField}) SetStatus(id, "");
  SetWindowTitle();
}

void TMainWindow::New() {
  if (!ConfirmDiscard()) return;
  ClearMeasurement();
  RepaintNow();
}

void TMainWindow::Exit() {
  if (!ConfirmDiscard()) return;
  experiment.Abandon();
  host_.Destroy();
}

void TMainWindow::RepaintNow() { host_.RepaintNow(); }

int TMainWindow::ShowUserMessage(int code) { return galvo::ShowUserMessage(host_, code); }

void TMainWindow::StoreRecordInMethod() { galvo::StoreRecordInMethod(config, experiment.current().record); }

void TMainWindow::DrawGraphFrame() {
  // The empty frame of a run: its points replace those the transition was
  // found on, even where they come out the same.
  transition.Forget();
  auto surface = host_.ClientSurface();
  DrawGraphFrame(*surface);
}

void TMainWindow::DrawGraphFrame(Surface& surface) {
  graph.DrawGraphFrame(surface, GraphInputs());
  ForgetPicture();
}

TGraphInputs TMainWindow::GraphInputs() const {
  const TRecordState& current = experiment.current();
  return TGraphInputs{current.timeScale,      current.potentialScale, current.record,
                      GraphStyleOf(settings), host_.DesktopColours(), references.Curves()};
}

void TMainWindow::ForgetPicture() {
  SetStatus(ids::kCurrentField, experiment.current().record.current.Get());
  for (int id : {ids::kTimeField, ids::kPotentialField, ids::kIndexField}) SetStatus(id, "");
  marks.ForgetMarks();
  zoom.ForgetRubber();
}

void TMainWindow::SetWindowTitle() { host_.SetTitle(WindowTitle(experiment.files().ShownTitle())); }

void TMainWindow::SetStatus(int id, std::string_view text) { host_.SetChildText(id, text); }

TFileCommandContext TMainWindow::FileContext() {
  return {*this,
          experiment,
          fileDialogs,
          settings.dialogDirectory,
          [this] { SelectMethod(MethodContext(), config.lastMethodIndex); },
          [](const TMeasurementRecord& record, std::span<const TDataPoint> points, std::span<const TRunStep> steps) {
            return ScriptTransitions(record, points, steps);
          }};
}

TParameterContext TMainWindow::ParameterContext() { return {*this, experiment.current(), settings, instrument_}; }

TRunContext TMainWindow::RunContext() {
  return {*this, experiment, settings, calibration, run, graph, curvePen, instrument_, wallClock, limits, programme};
}

TMethodContext TMainWindow::MethodContext() { return {*this, config, experiment.current()}; }

TCalibrationContext TMainWindow::CalibrationContext() {
  return {*this, calibration, settings.adcInput, instrument_, startDirectory};
}
TPrintContext TMainWindow::PrintContext() {
  return {*this,      experiment.files(), experiment.current(), experiment.points(), settings.printLayout,
          printSetup, references,         startDirectory};
}

TAnalysisContext TMainWindow::AnalysisContext() {
  return {*this, experiment, experiment.current(), experiment.points(), graph, curvePen, settings,
          marks, zoom,       transition,           references};
}

TTransitionContext TMainWindow::TransitionContext() {
  return {*this,      experiment.current(), experiment.points(), experiment.pointsRevision(),
          transition, cellConstants,        programConf,         experiment.runProgramme().steps};
}

TRecoveryContext TMainWindow::RecoveryContext() { return {*this, experiment}; }

}  // namespace galvo
