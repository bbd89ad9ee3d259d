#pragma once
// The measured experiment: the current record with its derived values, the
// points, the file flags that say whether and where the points are saved,
// and the run journal that keeps them until they are. These change together
// or not at all: points replaced without the flags would let New drop an
// unsaved run unasked, and a journal left behind by saved points would be
// offered again after a crash. So the points, the flags and the journal
// change only through the steps below; a run, a file command, a correction
// and a recovery call a step, never the parts one by one.
//
// The record's texts are edited freely by the dialogs and the methods (they
// change no point and no flag), through current().

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/FileIo.h"
#include "core/Real48.h"
#include "data/DataPoint.h"
#include "data/ExperimentFile.h"
#include "data/JournalFile.h"
#include "data/RecordState.h"
#include "data/RunProgramme.h"
#include "files/FileState.h"
#include "files/RunJournal.h"

namespace galvo {

struct TExperimentAccess;

// What replacing the experiment with a file's contents came to.
struct TFileReplacement {
  TExperimentLoad load;
  bool currentRead = true;  // the record's current text gave its value
};

// What a recovery from a former program's journal came to.
struct TRecovery {
  bool currentRead = true;  // the record's current text gave its value
  bool journalKept = true;  // this program's journal now holds the points
};

class TExperiment {
 public:
  // The run journal is kept in `journalDirectory`; none with an empty path.
  explicit TExperiment(TJournalPlace journalPlace);

  const TRecordState& current() const { return current_; }
  TRecordState& current() { return current_; }
  const TDataPointList& points() const { return points_; }
  std::span<const TDataPoint> pointSpan() const { return {points_.begin(), points_.size()}; }
  const TFileState& files() const { return files_; }
  const TRunJournal& journal() const { return journal_; }
  // What the points' run followed: its programme, limits and steps.
  const TRunProgramme& runProgramme() const { return runProgramme_; }
  // Changes with every step that changes the points (and only then), so
  // whatever was found on them can tell they are still the same.
  std::uint64_t pointsRevision() const { return pointsRevision_; }

  // No points and no file: nothing to save, nothing journalled. The record
  // stays (it is the method's).
  void Clear();
  // The data file the points are (to be) read from or written to: its full
  // path for the file operations, its title for the window.
  void NameFile(const std::filesystem::path& file, std::string title);
  // The points and record of the named data file replace these, unsaved
  // changes and journal included. A file that cannot be read leaves no
  // points and no name: a later Save must ask for one rather than write the
  // empty list over the file that was refused.
  TFileReplacement ReplaceWithFile();
  // Writes the points and record to the named data file; once they are
  // there, nothing is unsaved and the journal goes. A failed write changes
  // nothing.
  TIoStatus SaveToFile();
  // The text export: a file of its own, never the data file Save writes to,
  // so the flags and the data file's name stay as they are.
  TIoStatus ExportText(const std::filesystem::path& file) const;

  // A run begins with the record as it stands and what it is to follow (its
  // steps still to come): the old points go, the new ones are unsaved and
  // have no file, and a journal begins. The list the run fills is returned;
  // every point it appends is handed to KeepRunPoint.
  TDataPointList& BeginRun(TRunProgramme programme = {});
  // Safe on the sampling path (no lock, no allocation).
  void KeepRunPoint(const TDataPoint& point) { journal_.KeepPoint(point); }
  // The run is over with these steps: what the journal was handed reaches
  // its file.
  void EndRun(std::vector<TRunStep> steps = {});

  // Point `index` gets a new potential: the points are no longer those of
  // any file, and the journal keeps the correction.
  void CorrectPoint(std::size_t index, Real48 potential);

  // The points and record a former program's journal kept become this
  // experiment's, unsaved and untitled, and this program's journal holds
  // them from now on.
  TRecovery RecoverFrom(const TJournalDecode& journal);

  // The points are knowingly left unsaved (the program ends): the journal,
  // which would offer them again at the next start, goes.
  void Abandon();

  // Why the journal could not be kept, the first time it is asked after the
  // problem arose; empty otherwise.
  std::string TakeJournalProblem() { return journal_.TakeProblem(); }
  // A journal directory that cannot be trusted: no run journals there.
  void RefuseJournal(std::string why) { journal_.Refuse(std::move(why)); }

 private:
  friend struct TExperimentAccess;  // the tests' fixture arranges states directly

  // The record and the values it derives; false when its current text did
  // not give a value.
  bool TakeRecord(const TMeasurementRecord& record);

  TRecordState current_;
  TDataPointList points_;
  TRunProgramme runProgramme_;
  TFileState files_;
  TRunJournal journal_;
  std::uint64_t pointsRevision_ = 0;
};

}  // namespace galvo
