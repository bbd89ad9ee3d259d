/*
 * Offers the measurements that ended programs left in their journals, and loads one of them or
 * renames its file away. RecoverLeftMeasurements drives the work: it checks the directory, takes
 * decoded candidates from FindLeftJournals, and holds a lock on each file while the user is asked
 * about it. What has been settled is recorded only in the files themselves: a recovered one is
 * deleted, a declined one loses the extension the search looks for, and one left unanswered stays
 * as it was. LoadRecovered must let the experiment journal the points again before the old file
 * goes.
 */
#include "files/JournalRecovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/Cp1252.h"
#include "core/FileIo.h"
#include "files/Experiment.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;

// While one program asks about a journal, another starting at the same
// moment passes it by: the asking program holds the file's lock.
class TJournalLock {
 public:
  // O_NOFOLLOW makes the open fail on a symbolic link, and LOCK_NB gives up at once instead of
  // waiting while another program's question is on screen.
  explicit TJournalLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)) {
    if (fd_ < 0) return;
    struct stat st {};
    // Taken and gone already (by the other program) counts as not held.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd_, &st) != 0 || st.st_nlink == 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  // A copy would close the same descriptor a second time, and the first close would already drop
  // the lock.
  TJournalLock(const TJournalLock&) = delete;
  TJournalLock& operator=(const TJournalLock&) = delete;
  ~TJournalLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

struct TCandidate {
  TLeftJournal journal;
  fs::file_time_type written;
};

// When the new journal could not be kept, the left file stays and a later start can offer it
// again. The reason is told last, after the recovered points have been painted.
void LoadRecovered(const TRecoveryContext& c, const TLeftJournal& left) {
  const TRecovery recovered = c.experiment.RecoverFrom(left.decode);
  // The old file goes only once this program's journal holds the points.
  if (recovered.journalKept) ::unlink(left.file.c_str());
  if (!recovered.currentRead) c.shell.ShowUserMessage(msg::kInvalidCurrent);
  c.shell.SetStatus(ids::kCurrentField, c.experiment.current().record.current.Get());
  c.shell.SetWindowTitle();
  c.shell.StoreRecordInMethod();
  c.shell.RepaintNow();
  TellJournalProblem(c.shell, c.experiment);
}

}  // namespace

std::vector<TLeftJournal> FindLeftJournals(const fs::path& directory) {
  std::vector<TCandidate> found;
  std::error_code ec;
  // A directory that cannot be opened gives an empty list. The tests in the body share ec, but
  // increment sets it anew before the loop condition reads it, so one entry that cannot be
  // examined does not end the walk.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path file = it->path();
    // is_regular_file follows links, so links need the test of their own. Files set aside end in
    // ".kept" and fail the extension test.
    if (file.extension() != kJournalExtension || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const FileRead read = ReadFilePrefix(file, kJournalMaxFileSize);
    if (!read.status.ok()) continue;
    TJournalDecode decode = DecodeJournal(read.bytes);
    // This test stands before the removal below: a file that does not decode, or whose writer is
    // not known to be gone, is never deleted here.
    if (!decode.ok || LivenessOf(decode.writer) != Liveness::Gone) continue;
    if (decode.points.empty()) {
      ::unlink(file.c_str());  // nothing was measured
      continue;
    }
    std::error_code timeError;
    // On an error the time is file_time_type::min(), so the journal sorts last but is still
    // offered.
    const fs::file_time_type written = fs::last_write_time(file, timeError);
    found.push_back({{file, std::move(decode)}, written});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const TCandidate& a, const TCandidate& b) { return a.written > b.written; });
  std::vector<TLeftJournal> left;
  left.reserve(found.size());
  for (TCandidate& c : found) left.push_back(std::move(c.journal));
  return left;
}

std::string RecoveryQuestion(const TJournalDecode& journal) {
  return "A measurement of " + journal.record.description[0].Get() + " " + journal.record.description[1].Get() +
         " with " + std::to_string(journal.points.size()) + " points was not saved. Recover it?";
}

fs::path SetJournalAside(const fs::path& file, std::string& problem) {
  // For run-a.journal the names tried are run-a.kept, run-a.2.kept, run-a.3.kept and so on. The
  // search is needed because rename would silently replace a file kept earlier; lstat also counts
  // a dangling link as a taken name.
  fs::path aside = fs::path(file).replace_extension(kKeptAsideExtension);
  for (int n = 2;; ++n) {
    struct stat st {};
    if (::lstat(aside.c_str(), &st) != 0 && errno == ENOENT) break;
    aside = fs::path(file).replace_extension("." + std::to_string(n) + kKeptAsideExtension);
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    problem = file.string() + ": " + std::strerror(errno);
    return {};
  }
  return aside;
}

void RecoverLeftMeasurements(const TRecoveryContext& c) {
  const fs::path& directory = c.experiment.journal().directory();
  if (directory.empty()) return;
  // A journal in a directory others may write to may be theirs: planted, it
  // would load their record and points as this user's measurement. Nothing
  // there is offered, and no run writes there: said once, here.
  if (std::string distrust = UntrustedDirectoryProblem(directory); !distrust.empty()) {
    // The refusal is recorded first because the box below gets its detail from TakeJournalProblem.
    c.experiment.RefuseJournal(std::move(distrust));
    ShowProblem(c.shell.Host(),
                "Measurements left unsaved are not offered for recovery, and no run journal is kept: "
                "the journal's directory cannot be trusted.\n" +
                    c.experiment.TakeJournalProblem() + "\nMeasured points are only in memory until they are saved.");
    return;
  }
  for (const TLeftJournal& left : FindLeftJournals(directory)) {
    // The lock lasts to the end of the loop body, so it covers the question and also the loading
    // or renaming that follows. A file that went away since the search is skipped.
    const TJournalLock lock(left.file);
    if (!lock.held()) continue;
    const int answer = c.shell.Host().MessageBox(RecoveryQuestion(left.decode), kProgramName, mb::kYesNoQuestion);
    if (answer == mb::kIdYes) {
      LoadRecovered(c, left);
      return;  // one measurement at a time; the others wait for a later start
    }
    if (answer != mb::kIdNo) continue;  // no answer: asked again at the next start
    std::string problem;
    const fs::path aside = SetJournalAside(left.file, problem);
    const std::string text = aside.empty() ? "The measurement could not be set aside.\n" + problem
                                           : "The measurement was not recovered. It is kept in\n" + aside.string() +
                                                 "\nRename it to end in \".journal\" to be asked again.";
    c.shell.Host().MessageBox(Utf8ToCp1252(text), kProgramName,
                              aside.empty() ? mb::kOkExclamation : mb::kOkInformation);
  }
}

// An empty text means there is nothing to tell, so callers such as LoadRecovered need no test of
// their own.
void TellJournalProblem(TShell& shell, TExperiment& experiment) {
  const std::string problem = experiment.TakeJournalProblem();
  if (problem.empty()) return;
  ShowProblem(shell.Host(),
              "The measured points are only in memory: the journal that keeps them until they are "
              "saved could not be written.\n" +
                  problem + "\nSave them before you leave the program.");
}

}  // namespace galvo
