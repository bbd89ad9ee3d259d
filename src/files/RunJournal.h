#pragma once
// The run journal of this program (see data/JournalFile.h for its bytes):
// from the start of a run until its points are saved or knowingly
// discarded, a file in a private directory holds the record of the run and
// every point measured so far.
//
// The run hands over each point with KeepPoint: a copy of the point into
// storage taken once and a counter published, with no lock, no allocation
// and no system call, so the journal never slows the sampling, in any
// regime. A helper thread encodes and writes what was handed over and syncs
// it to the disk on a fixed beat of kJournalSyncInterval (the sync's own
// time does not delay the next write); a kill loses at most the points of
// that last interval, a power cut at most those not yet synced. A journal that cannot
// be written does not stop anything: the problem is kept for the run to
// tell once, and the points stay in memory as they always do.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "core/ProcessIdentity.h"
#include "data/DataPoint.h"
#include "data/JournalFile.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"

namespace galvo {

inline constexpr std::chrono::milliseconds kJournalSyncInterval{250};

// $XDG_STATE_HOME/galvotrace, or ~/.local/state/galvotrace; empty when
// neither can be told.
std::filesystem::path DefaultJournalDirectory();

// Where the run journal is kept: a directory, or none. With none, `missing`
// says why when the user must hear it (the program found no place), and is
// empty when no journal was wanted (a test, a tool).
struct TJournalPlace {
  TJournalPlace() = default;
  TJournalPlace(std::filesystem::path d) : directory(std::move(d)) {}  // NOLINT: a directory is a place
  std::filesystem::path directory;
  std::string missing;
};

// DefaultJournalDirectory, or why there is none.
TJournalPlace DefaultJournalPlace();

class TRunJournal {
 public:
  // Journals are kept in the place's directory (made, private to the user,
  // when it is missing); with none, none is kept, and the reason it gives is
  // told once, after the first run.
  explicit TRunJournal(TJournalPlace place);
  // What was handed over reaches the file, which stays for a later start.
  ~TRunJournal();
  TRunJournal(const TRunJournal&) = delete;
  TRunJournal& operator=(const TRunJournal&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

  // A new journal for the run about to sample, with the record as it stands
  // and what the run follows; the journal of earlier points goes.
  void Begin(const TMeasurementRecord& record, const TRunProgramme& programme = TRunProgramme{});
  // One more point of the run, in order. Safe on the sampling path.
  void KeepPoint(const TDataPoint& point);
  // What was handed over is written to the file now (not yet synced).
  void WriteNow();
  // Writes and syncs now, waiting for the disk.
  void Sync();
  // A kept point was changed after the run.
  void UpdatePoint(std::size_t index, const TDataPoint& point);
  // Point `index` of the list was corrected: the journal rewrites it, or,
  // when no journal holds these points (they were saved or opened), one is
  // begun with all of them, since they now differ from every file.
  // With a programme the journal is written anew, so that its steps, which
  // an "until" takes from the potentials, are those of the run and not of a
  // replay over corrected points.
  void KeepCorrection(const TMeasurementRecord& record, const TRunProgramme& programme,
                      std::span<const TDataPoint> points, std::size_t index);
  void KeepCorrection(const TMeasurementRecord& record, std::span<const TDataPoint> points, std::size_t index) {
    KeepCorrection(record, TRunProgramme{}, points, index);
  }
  // The points were saved or knowingly discarded: the journal is removed.
  void Discard();
  // Points recovered from a journal a former program left become this
  // program's journal: written whole and synced. False when that failed.
  bool Adopt(const TMeasurementRecord& record, const TRunProgramme& programme, std::span<const TDataPoint> points);
  bool Adopt(const TMeasurementRecord& record, std::span<const TDataPoint> points) {
    return Adopt(record, TRunProgramme{}, points);
  }
  // No journal is kept for the rest of the program's life, for the reason
  // given, which TakeProblem tells once (not once per run).
  void Refuse(std::string problem);

  // A journal file is being kept and written.
  bool keeping() const;
  // The journal file, while there is one (also after a write failed).
  std::filesystem::path file() const;
  std::size_t keptPoints() const { return kept_.load(std::memory_order_acquire); }
  // Why the journal of this run (or of every run) could not be kept, the
  // first time it is asked after the problem arose; empty otherwise.
  std::string TakeProblem();

 private:
  void Writer();
  void WriteKeptLocked();
  void SyncLocked(std::unique_lock<std::mutex>& lock);
  void CloseLocked();
  // No journal file any more: closed, removed, nothing kept, no problem.
  void ForgetLocked();
  void FailLocked(std::string problem);

  const std::filesystem::path directory_;
  const TProcessIdentity self_;
  // Room for the longest run, taken once; slots below kept_ are final
  // except through UpdatePoint.
  std::unique_ptr<TDataPoint[]> handed_;
  // The file's bytes of a run of points on their way to the file.
  static constexpr std::size_t kChunkPoints = 512;
  std::unique_ptr<std::uint8_t[]> chunk_;
  std::atomic<std::size_t> kept_{0};
  bool active_ = false;  // the run's points are handed over (the run's thread only)

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  int fd_ = -1;
  std::filesystem::path file_;
  std::size_t written_ = 0;                      // points in the file
  std::size_t headerSize_ = kJournalHeaderSize;  // where the file's points begin
  bool unsynced_ = false;
  bool nameSynced_ = true;
  bool failed_ = false;
  bool told_ = false;
  std::string problem_;
  std::string refused_;  // why no journal is kept at all (for the program's life)
  bool refusalTold_ = false;
  bool stop_ = false;
  std::thread writer_;
};

// Empty when `directory` is (or was made) a directory of this user that
// nobody else may write to; otherwise what is wrong, in words.
std::string MakePrivateDirectory(const std::filesystem::path& directory);
// Why the directory may hold files another user put there (it is theirs, or
// others may write to it), in words; empty when it is this user's private
// directory or no directory at all. Makes nothing.
std::string UntrustedDirectoryProblem(const std::filesystem::path& directory);

}  // namespace galvo
