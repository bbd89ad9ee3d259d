#include "chrono/TransitionCommand.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chrono/CellConstants.h"
#include "chrono/StepAnalysis.h"
#include "chrono/Transition.h"
#include "chrono/TransitionMark.h"
#include "chrono/TransitionReport.h"
#include "conf/ProgramConf.h"
#include "core/NumberText.h"
#include "core/RoundTripText.h"
#include "core/Rounding.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/CellConstantsIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

constexpr std::string_view kTransitionCaption = "Transition time";

struct TCellField {
  int id;
  std::string_view name;
  std::string_view refusal;
};

constexpr std::array<TCellField, 3> kCellFields{{
    {cell_constants_ids::kElectrons, "Electrons n", "The number of electrons n must be a whole number from 1 to 10."},
    {cell_constants_ids::kArea, "Area A", "The electrode area A must be a positive number (cm2)."},
    {cell_constants_ids::kDiffusion, "Diffusion D", "The diffusion coefficient D must be a positive number (cm2/s)."},
}};

// Strips spaces only, not tabs; text of nothing but spaces comes back empty and so counts as an
// empty field.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number that reads with its commas made points was typed with a decimal
// comma: that is all the user is told to mend.
std::string CellRefusal(std::size_t field, const std::string& typed) {
  const std::string points = CommasAsPoints(typed);
  const bool commaOnly = points != typed && (field == 0 ? ParseCellElectrons(points).has_value()
                                                        : ParsePositiveNumber(points).has_value());
  if (!commaOnly) return std::string(kCellFields[field].refusal);
  return std::string(kCellFields[field].name) + ": use a decimal point (" + points + ", not " + typed + ").";
}

// The dialog's result: the constants, or none when all three fields were
// left empty (no constants: Sand's equation is not applied).
class TCellConstantsDialog final : public DialogHandler {
 public:
  explicit TCellConstantsDialog(const std::optional<TCellConstants>& shown) : constants_(shown) {}

  void OnInit(DialogHost& host) override {
    if (!constants_) return;
    // These texts have to parse back to the same numbers: EditCellConstants compares the result
    // with the stored constants, and a digit lost here would make an untouched OK rewrite the
    // file.
    host.SetText(cell_constants_ids::kElectrons, std::to_string(constants_->electrons));
    host.SetText(cell_constants_ids::kArea, FormatRoundTrip(constants_->areaCm2));
    host.SetText(cell_constants_ids::kDiffusion, FormatRoundTrip(constants_->diffusionCm2PerS));
  }

  void OnCommand(DialogHost& host, int id) override {
    if (id != dialog_ids::kOk) {
      DialogHandler::OnCommand(host, id);
      return;
    }
    std::array<std::string, 3> typed;
    bool allEmpty = true;
    for (std::size_t i = 0; i < typed.size(); ++i) {
      typed[i] = Trimmed(host.GetText(kCellFields[i].id));
      allEmpty = allEmpty && typed[i].empty();
    }
    if (allEmpty) {
      constants_.reset();
      host.End(dialog_ids::kOk);
      return;
    }
    TCellConstants read;
    const std::optional<int> n = ParseCellElectrons(typed[0]);
    const std::optional<double> area = ParsePositiveNumber(typed[1]);
    const std::optional<double> diffusion = ParsePositiveNumber(typed[2]);
    const std::array<bool, 3> good{n.has_value(), area.has_value(), diffusion.has_value()};
    for (std::size_t i = 0; i < good.size(); ++i) {
      if (good[i]) continue;
      host.MessageBox(CellRefusal(i, typed[i]), mb::kOkExclamation);
      host.SetFocus(kCellFields[i].id);
      return;
    }
    read.electrons = *n;
    read.areaCm2 = *area;
    read.diffusionCm2PerS = *diffusion;
    constants_ = read;
    host.End(dialog_ids::kOk);
  }

  std::string_view HelpTopic() const override { return kCellConstantsHelp; }
  const std::optional<TCellConstants>& constants() const { return constants_; }

 private:
  std::optional<TCellConstants> constants_;
};

// The file again as it is now: another program or the user may have changed
// its other lines since start-up.
void KeepCellConstants(TShell& shell, const std::optional<TCellConstants>& constants,
                       const std::filesystem::path& programConf) {
  TProgramConfLoad load = ReadProgramConf(programConf);
  if (load.messages.size() > load.conf.Messages().size()) {
    // A file that could not be read whole is not written over with a part of it.
    for (const std::string& m : load.messages) ShowProblem(shell.Host(), m);
    return;
  }
  if (constants) {
    SetCellConstants(load.conf, *constants);
  } else {
    for (std::string_view key : {kCellElectronsKey, kCellAreaKey, kCellDiffusionKey}) load.conf.Remove(key);
  }
  const TIoStatus written = WriteProgramConf(programConf, load.conf);
  if (!written.ok()) ShowProblem(shell.Host(), written.text);
}

}  // namespace

namespace {

std::string Short(Extended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(x));
  return text;
}

// The step begins at the point at which its current was set: the one before
// its own points, from which its transitions count.
std::string StepHeading(const TStepAnalysis& a, std::span<const TDataPoint> points) {
  const std::size_t begin = a.points.firstPoint > 0 ? a.points.firstPoint - 1 : 0;
  const Extended at = begin < points.size() ? points[begin].time.Value() : 0;
  return "Step " + std::to_string(a.step + 1) + ", " + Short(a.points.amperes) + " A from " + FormatFixed(at, 3) +
         " s:\n";
}

std::string StepReport(const TStepAnalysis& a, const std::optional<TCellConstants>& cell) {
  if (a.reversal)
    return "Reverse transition " + FormatFixed(a.reversal->reverse.tau, 3) + " s after the reversal, " +
           FormatFixed(a.reversal->ratio, 3) + " of the forward time (1/3 for a product that stays, planar diffusion)";
  if (!a.Found()) return NoTransitionReport(a.reason);
  return TransitionReport(a.transitions, a.points.amperes, cell);
}

// A run that followed a programme: every step with a constant current, its
// transitions, and after a reversal the reverse transition with its ratio to
// the forward step's time.
std::string StepsReport(std::span<const TStepAnalysis> steps, std::span<const TDataPoint> points,
                        const std::optional<TCellConstants>& cell) {
  std::string report;
  for (const TStepAnalysis& a : steps) {
    if (!report.empty()) report += "\n\n";
    report += StepHeading(a, points) + StepReport(a, cell);
  }
  if (report.empty()) report = NoTransitionReport(NoTransition::TooFewPoints);
  return report;
}

}  // namespace

void ShowTransitionTime(const TTransitionContext& c) {
  const std::span<const TDataPoint> points(c.points.begin(), c.points.size());
  const std::vector<TStepAnalysis> steps = AnalyseRun(points, c.steps, c.current.currentValue.Value());
  const TTransition* first = nullptr;
  for (const TStepAnalysis& a : steps)
    if (!first) first = a.First();
  // The mark first, so that it shows beside the box.
  if (first) {
    c.mark.Show(first->start + first->tau, c.pointsRevision);
  } else {
    c.mark.Forget();
  }
  c.shell.RepaintNow();
  std::string report;
  if (c.steps.size() > 1) {
    report = StepsReport(steps, points, c.cellConstants);
  } else if (first) {
    report = TransitionReport(steps.front().transitions, steps.front().points.amperes, c.cellConstants);
  } else {
    report = NoTransitionReport(steps.front().reason);
  }
  c.shell.Host().MessageBox(report, kTransitionCaption, first ? mb::kOkInformation : mb::kOkExclamation);
}

void EditCellConstants(TShell& shell, std::optional<TCellConstants>& constants,
                       const std::filesystem::path& programConf) {
  const TDialogTemplate* t = FindDialogTemplate("CELL_CONSTANTS");
  if (!t) return;
  TCellConstantsDialog dialog(constants);
  if (shell.Host().RunModal(*t, dialog) == dialog_ids::kOk && dialog.constants() != constants) {
    constants = dialog.constants();
    if (!programConf.empty()) KeepCellConstants(shell, constants, programConf);
  }
  shell.RepaintNow();
}

}  // namespace galvo
