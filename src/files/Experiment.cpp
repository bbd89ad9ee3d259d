#include "files/Experiment.h"

#include <utility>

#include "data/TextExport.h"

namespace galvo {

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
  if (result.load.ok()) result.currentRead = TakeRecord(result.load.decode.record);
  files_.modified = false;
  files_.untitled = !result.load.ok();
  return result;
}

IoStatus TExperiment::SaveToFile() {
  IoStatus status = SaveExperiment(files_.filePath, points_, current_.record);
  if (status.ok()) {
    files_.untitled = false;
    files_.modified = false;
    journal_.Discard();
  }
  return status;
}

IoStatus TExperiment::ExportText(const std::filesystem::path& file) const {
  return galvo::ExportText(file, current_.record, points_, current_.timeScale, current_.potentialScale);
}

TDataPointList& TExperiment::BeginRun(TRunProgramme programme) {
  runProgramme_ = std::move(programme);
  files_.modified = true;
  files_.untitled = true;
  points_.Clear();
  ++pointsRevision_;
  // The record as the run starts it, before a single point.
  journal_.Begin(current_.record);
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
  journal_.KeepCorrection(current_.record, pointSpan(), index);
}

TRecovery TExperiment::RecoverFrom(const TJournalDecode& journal) {
  TRecovery result;
  FillPointList(journal.points, points_);
  ++pointsRevision_;
  result.currentRead = TakeRecord(journal.record);
  files_.modified = true;
  files_.untitled = true;
  files_.fileTitle.clear();
  result.journalKept = journal_.Adopt(journal.record, journal.points);
  return result;
}

void TExperiment::Abandon() { journal_.Discard(); }

}  // namespace galvo
