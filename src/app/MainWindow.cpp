#include "app/MainWindow.h"

#include <array>

#include "analysis/AnalysisMouse.h"
#include "app/CommandTable.h"
#include "conf/ProgramConf.h"
#include "config/ConfigFile.h"
#include "config/MethodMenu.h"
#include "drivers/VornLibrary.h"
#include "graph/GraphStyle.h"
#include "platform/MessageBox.h"
#include "resources/Resources.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

struct TChild {
  ChildKind kind;
  int id;
  TRect rect;
  std::string_view text;
};

constexpr TRect Box(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }

// The top rows: six black status frames, six status fields inside them, and
// six tool-bar buttons each overlapping its left neighbour by one pixel.
constexpr std::array<TChild, 18> kTopRows{{
    {ChildKind::BlackFrame, -1, Box(-1, -1, 92, 24), ""},
    {ChildKind::BlackFrame, -1, Box(90, -1, 81, 24), ""},
    {ChildKind::BlackFrame, -1, Box(170, -1, 81, 24), ""},
    {ChildKind::BlackFrame, -1, Box(250, -1, 81, 24), ""},
    {ChildKind::BlackFrame, -1, Box(330, -1, 61, 24), ""},
    {ChildKind::BlackFrame, -1, Box(390, -1, 910, 24), ""},
    {ChildKind::StatusField, ids::kActivityField, Box(10, 3, 75, 18), ""},
    {ChildKind::StatusField, ids::kCurrentField, Box(100, 3, 70, 18), ""},
    {ChildKind::StatusField, ids::kTimeField, Box(180, 4, 70, 18), ""},
    {ChildKind::StatusField, ids::kPotentialField, Box(260, 4, 70, 18), ""},
    {ChildKind::StatusField, ids::kIndexField, Box(340, 4, 50, 18), ""},
    {ChildKind::StatusField, ids::kRangeField, Box(400, 4, 230, 18), ""},
    {ChildKind::PushButton, cmd::kRun, Box(0, 22, 81, 25), "&Run"},
    {ChildKind::PushButton, cmd::kParameters, Box(80, 22, 81, 25), "&Measur"},
    {ChildKind::PushButton, cmd::kDescription, Box(160, 22, 81, 25), "&Descr"},
    {ChildKind::PushButton, cmd::kOpen, Box(240, 22, 81, 25), "Open"},
    {ChildKind::PushButton, cmd::kSave, Box(320, 22, 81, 25), "Save"},
    {ChildKind::PushButton, cmd::kPrint, Box(400, 22, 81, 25), "Print"},
}};

constexpr std::uint16_t kMainWindowHandle = 1;

}  // namespace

TMainWindow::TMainWindow(WindowHost& host, Instrument instrument, std::filesystem::path journalDirectory)
    : journal(std::move(journalDirectory)), programConf(DefaultProgramConfPath()), host_(host), instrument_(instrument) {
  host_.SetTitle(WindowTitle(""));
  host_.SetMenu(MainMenu());
  host_.SetIcon("ICON_1");
  // The point list exists from construction (a member with its full capacity).
  CreateTopRows();
  LoadConfiguration();
  startupProblems.record = UnreadTextsReport(current.record, current.DeriveValues());
  // The data file codec knows its three object types itself; there is no
  // stream registry to fill.
  std::error_code ec;
  startDirectory = std::filesystem::current_path(ec);
  host_.SetEvents(this);
}

TMainWindow::~TMainWindow() { host_.SetEvents(nullptr); }

void TMainWindow::CreateTopRows() {
  for (const auto& c : kTopRows) host_.CreateChild(c.kind, c.id, c.rect, c.text);
}

void TMainWindow::LoadConfiguration() {
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  ConfigLoad loaded = LoadConfig(here);
  config = loaded.image;
  current.record = loaded.current;
  settings = loaded.live;
  startupProblems.config = loaded.problem;

  CalibrationLoad cal = LoadCalibrationTable(here);
  calibration = cal.table;
  startupProblems.calibration = cal.problem;

  programConfPath = DefaultProgramConfPath();
  if (!programConfPath.empty()) {
    const ProgramConfLoad conf = ReadProgramConf(programConfPath);
    TPotentialLimitsLoad read = ReadPotentialLimits(conf.conf);
    limits = read.limits;
    read.messages.insert(read.messages.begin(), conf.messages.begin(), conf.messages.end());
    for (const std::string& m : read.messages)
      startupProblems.limits += (startupProblems.limits.empty() ? "" : "\n") + m;
  }
}

void TMainWindow::SetupWindow() {
  for (std::uint8_t n = 2; n <= 4; ++n)
    if (!instrument_.vorn->VornSupportsElectrodes(n)) host_.EnableMenuItem(cmd::kElectrodeBase + n, false);
  host_.CheckMenuItem(cmd::kElectrodeBase + settings.electrodes, true);
  if (settings.slopeAnalysis.Get() == TSettingsRecord::kSlopeAnalysisOn) host_.CheckMenuItem(cmd::kSlopeAnalysis, true);

  files.modified = false;
  files.untitled = true;
  files.saveAsFilterIndex = 1;
  curvePen = GraphStyleOf(settings).CurvePen();
  printSetup = TPrintSetupRecord::ForOwner(kMainWindowHandle);
  marks.ForgetMarks();
  zoom = {};
  BuildMethodMenu(MethodContext());
  ApplyMethod(MethodContext());
}

void TMainWindow::ReportStartupProblems() {
  for (const std::string* problem : {&startupProblems.config, &startupProblems.calibration, &startupProblems.record,
                                     &startupProblems.limits})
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
  graph.PaintGraph(surface, inputs, points, curvePen, [&](Surface& s) {
    DrawTransitionMark(s, graph, inputs.style, transition, std::span<const TDataPoint>(points.begin(), points.size()));
  });
  ForgetPicture();
}

// The frame fills the graph rectangle and outlines it, unclipped.
TRect TMainWindow::OpaqueArea() const { return graph.OpaqueArea(); }

void TMainWindow::OnSize(int width, int height) { graph.Resize(width, height); }

void TMainWindow::OnActivate(int code) {
  if (code == kActivatedByClick) RepaintNow();
}

void TMainWindow::OnMouse(const MouseEvent& event) {
  if (const int command = HandleMouse(AnalysisContext(), event)) OnCommand(command);
}

bool TMainWindow::OnClose() {
  if (!ConfirmDiscard()) return false;
  journal.Discard();
  return true;
}

// --- shared helpers ---

bool TMainWindow::ConfirmDiscard() {
  if (!files.modified) return true;
  switch (ShowUserMessage(msg::kDataNotSaved)) {
    case mb::kIdYes:
      OnCommand(cmd::kSave);
      // The points may go only when they were saved: a cancelled Save-as
      // dialog or a failed write keeps them, as Cancel would.
      return !files.modified;
    case mb::kIdNo:
      return true;
    default:
      return false;
  }
}

void TMainWindow::ClearMeasurement() {
  points.Clear();
  journal.Discard();
  for (int id : {ids::kTimeField, ids::kPotentialField, ids::kIndexField}) SetStatus(id, "");
  files.modified = false;
  files.untitled = true;
  files.fileTitle.clear();
  SetWindowTitle();
}

void TMainWindow::New() {
  if (!ConfirmDiscard()) return;
  ClearMeasurement();
  RepaintNow();
}

void TMainWindow::Exit() {
  if (!ConfirmDiscard()) return;
  journal.Discard();
  host_.Destroy();
}

void TMainWindow::RepaintNow() { host_.RepaintNow(); }

int TMainWindow::ShowUserMessage(int code) { return galvo::ShowUserMessage(host_, code); }

void TMainWindow::StoreRecordInMethod() { galvo::StoreRecordInMethod(config, current.record); }

void TMainWindow::SelectMethod(int slot) { galvo::SelectMethod(MethodContext(), slot); }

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
  return TGraphInputs{current.timeScale, current.potentialScale, current.record, GraphStyleOf(settings),
                      host_.DesktopColours(), references.Curves()};
}

void TMainWindow::ForgetPicture() {
  SetStatus(ids::kCurrentField, current.record.current.Get());
  for (int id : {ids::kTimeField, ids::kPotentialField, ids::kIndexField}) SetStatus(id, "");
  marks.ForgetMarks();
  zoom.ForgetRubber();
}

void TMainWindow::SetWindowTitle() { host_.SetTitle(WindowTitle(files.ShownTitle())); }

void TMainWindow::SetStatus(int id, std::string_view text) { host_.SetChildText(id, text); }

TFileCommandContext TMainWindow::FileContext() {
  return {*this, files, current, points, settings.dialogDirectory, journal};
}

TParameterContext TMainWindow::ParameterContext() { return {*this, current, settings, instrument_}; }

TRunContext TMainWindow::RunContext() {
  return {*this,    files,       current,     settings,  calibration, points, run,
          graph,    curvePen,    instrument_, wallClock, journal,     limits};
}

TMethodContext TMainWindow::MethodContext() { return {*this, config, current}; }

TCalibrationContext TMainWindow::CalibrationContext() {
  return {*this, calibration, settings.adcInput, instrument_, startDirectory};
}
TPrintContext TMainWindow::PrintContext() {
  return {*this, files, current, points, settings.printLayout, printSetup, references};
}

TAnalysisContext TMainWindow::AnalysisContext() {
  return {*this, files, current, points, graph, curvePen, settings, marks, zoom, journal, transition, references};
}

TTransitionContext TMainWindow::TransitionContext() { return {*this, current, points, transition, programConf}; }

TRecoveryContext TMainWindow::RecoveryContext() { return {*this, files, current, points, journal}; }

}  // namespace galvo
