#include "files/Experiment.h"

#include <utility>

#include "data/CurrentProgramme.h"
#include "data/RunSteps.h"
#include "data/TextExport.h"

namespace galvo {
namespace {

// A journal the run left before it ended holds its programme without the
// steps: they are replayed from its points, as the run followed them.
TRunProgramme RecoveredProgramme(const TJournalDecode& journal, const TRecordState& record) {
  TRunProgramme programme = journal.programme;
  if (!programme.Kept() || !programme.steps.empty() || journal.points.empty()) return programme;
  const TProgrammeParse parse = ParseProgramme(programme.text);
  if (!parse.programme) return programme;
  programme.steps = ReplaySteps(*parse.programme, record.currentValue, record.record.period,
                                LastPointIndex(record.timeScale.maximum.Value(), record.record.period),
                                programme.limitAbove, programme.limitBelow, journal.points);
  return programme;
}

}  // namespace

TExperiment::TExperiment(TJournalPlace journalPlace) : journal_(std::move(journalPlace)) {}

void TExperiment::Clear() {
  points_.Clear();
  runProgramme_ = {};
  ++pointsRevision_;
  journal_.Discard();
  files_.modified = false;
  files_.untitled = true;
  files_.fileTitle.clear();
}

void TExperiment::NameFile(const std::filesystem::path& file, std::string title) {
  files_.filePath = file;
  files_.fileTitle = std::move(title);
}

bool TExperiment::TakeRecord(const TMeasurementRecord& record) {
  current_.record = record;
  current_.DeriveTimeScale();
  current_.DerivePotentialScale();
  // The record keeps the stored bytes; only the value follows its text.
  return current_.DeriveCurrent();
}

TFileReplacement TExperiment::ReplaceWithFile() {
  journal_.Discard();
  TFileReplacement result{LoadExperiment(files_.filePath, points_)};
  ++pointsRevision_;
  runProgramme_ = result.load.decode.programme;
  if (result.load.ok()) result.currentRead = TakeRecord(result.load.decode.record);
  files_.modified = false;
  files_.untitled = !result.load.ok();
  return result;
}

TIoStatus TExperiment::SaveToFile() {
  TIoStatus status = SaveExperiment(files_.filePath, points_, current_.record, runProgramme_);
  if (status.ok()) {
    files_.untitled = false;
    files_.modified = false;
    journal_.Discard();
  }
  return status;
}

TIoStatus TExperiment::ExportText(const std::filesystem::path& file) const {
  return galvo::ExportText(file, current_.record, points_, current_.timeScale, current_.potentialScale);
}

TDataPointList& TExperiment::BeginRun(TRunProgramme programme) {
  runProgramme_ = std::move(programme);
  files_.modified = true;
  files_.untitled = true;
  points_.Clear();
  ++pointsRevision_;
  // The record as the run starts it, before a single point.
  journal_.Begin(current_.record, runProgramme_);
  return points_;
}

void TExperiment::EndRun(std::vector<TRunStep> steps) {
  runProgramme_.steps = std::move(steps);
  journal_.WriteNow();
}

void TExperiment::CorrectPoint(std::size_t index, Real48 potential) {
  points_[index].potential = potential;
  ++pointsRevision_;
  files_.modified = true;
  // A crash must not lose the correction either.
  journal_.KeepCorrection(current_.record, runProgramme_, pointSpan(), index);
}

TRecovery TExperiment::RecoverFrom(const TJournalDecode& journal) {
  TRecovery result;
  FillPointList(journal.points, points_);
  ++pointsRevision_;
  result.currentRead = TakeRecord(journal.record);
  runProgramme_ = RecoveredProgramme(journal, current_);
  files_.modified = true;
  files_.untitled = true;
  files_.fileTitle.clear();
  result.journalKept = journal_.Adopt(journal.record, runProgramme_, journal.points);
  return result;
}

void TExperiment::Abandon() { journal_.Discard(); }

}  // namespace galvo
