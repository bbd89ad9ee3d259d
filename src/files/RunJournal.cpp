#include "files/RunJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "data/JournalFile.h"

namespace galvo {
namespace {

std::string SystemProblem(const std::filesystem::path& file, int code) {
  return file.string() + ": " + std::strerror(code);
}

// 0 or the errno of the first failed write.
int WriteAllAt(int fd, const std::uint8_t* bytes, std::size_t size, std::size_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::filesystem::path DefaultJournalDirectory() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
    return std::filesystem::path(state) / "galvotrace";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::filesystem::path(home) / ".local" / "state" / "galvotrace";
  return {};
}

TJournalPlace DefaultJournalPlace() {
  TJournalPlace place(DefaultJournalDirectory());
  if (place.directory.empty())
    place.missing = "No run journal can be kept: neither XDG_STATE_HOME nor HOME names a directory (an absolute path).";
  return place;
}

namespace {

// Why the directory `st` describes may hold another user's files, or nothing.
std::string TrustProblem(const std::filesystem::path& directory, const struct stat& st) {
  if (st.st_uid != ::geteuid())
    return directory.string() + ": not a private directory of this user (it belongs to another user)";
  if ((st.st_mode & 022) != 0)
    return directory.string() + ": not a private directory of this user (others may write to it)";
  return {};
}

}  // namespace

std::string MakePrivateDirectory(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory.parent_path(), ec);
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return SystemProblem(directory, errno);
  struct stat st {};
  if (::lstat(directory.c_str(), &st) != 0) return SystemProblem(directory, errno);
  if (!S_ISDIR(st.st_mode)) return directory.string() + ": not a directory";
  return TrustProblem(directory, st);
}

std::string UntrustedDirectoryProblem(const std::filesystem::path& directory) {
  struct stat st {};
  if (::lstat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return TrustProblem(directory, st);
}

TRunJournal::TRunJournal(TJournalPlace place)
    : directory_(std::move(place.directory)), self_(ThisProcess()), refused_(std::move(place.missing)) {}

TRunJournal::~TRunJournal() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  std::unique_lock lock(mutex_);
  WriteKeptLocked();
  SyncLocked(lock);
  CloseLocked();
}

void TRunJournal::Begin(const TMeasurementRecord& record, const TRunProgramme& programme) {
  if (directory_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (!refused_.empty()) return;
  }
  if (!handed_) {
    handed_ = std::make_unique<TDataPoint[]>(kJournalMaxPoints);
    chunk_ = std::make_unique<std::uint8_t[]>(kChunkPoints * kJournalPointSize);
  }
  {
    std::lock_guard lock(mutex_);
    ForgetLocked();

    if (std::string problem = MakePrivateDirectory(directory_); !problem.empty()) {
      FailLocked(std::move(problem));
      return;
    }
    std::string name = (directory_ / "run-XXXXXX.journal").string();
    const int fd = ::mkstemps(name.data(), 8);
    if (fd < 0) {
      FailLocked(SystemProblem(directory_, errno));
      return;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    fd_ = fd;
    file_ = name;
    const std::vector<std::uint8_t> header = EncodeJournalHeader(self_, record, programme);
    headerSize_ = header.size();
    if (const int e = WriteAllAt(fd_, header.data(), header.size(), 0)) {
      FailLocked(SystemProblem(file_, e));
      return;
    }
    unsynced_ = true;
    nameSynced_ = false;
    if (!writer_.joinable()) {
      try {
        writer_ = std::thread([this] { Writer(); });
      } catch (const std::system_error& e) {
        FailLocked(std::string("the journal's writer could not be started: ") + e.what());
        return;
      }
    }
    active_ = true;
  }
  wake_.notify_all();
}

void TRunJournal::KeepPoint(const TDataPoint& point) {
  if (!active_) return;
  const std::size_t k = kept_.load(std::memory_order_relaxed);
  if (k >= kJournalMaxPoints) return;
  handed_[k] = point;
  kept_.store(k + 1, std::memory_order_release);
}

void TRunJournal::WriteNow() {
  std::lock_guard lock(mutex_);
  WriteKeptLocked();
}

void TRunJournal::Sync() {
  std::unique_lock lock(mutex_);
  WriteKeptLocked();
  SyncLocked(lock);
}

void TRunJournal::UpdatePoint(std::size_t index, const TDataPoint& point) {
  std::lock_guard lock(mutex_);
  if (!handed_ || index >= kept_.load(std::memory_order_acquire)) return;
  handed_[index] = point;
  if (fd_ < 0 || index >= written_) return;  // written with the others
  JournalPointBytes bytes;
  EncodeJournalPoint(index, point, bytes.data());
  if (const int e = WriteAllAt(fd_, bytes.data(), bytes.size(), JournalPointOffset(headerSize_, index)))
    FailLocked(SystemProblem(file_, e));
  else
    unsynced_ = true;
}

void TRunJournal::KeepCorrection(const TMeasurementRecord& record, const TRunProgramme& programme,
                                 std::span<const TDataPoint> points, std::size_t index) {
  if (index >= points.size()) return;
  if (keeping() && keptPoints() == points.size() && !programme.Kept())
    UpdatePoint(index, points[index]);
  else
    Adopt(record, programme, points);
}

void TRunJournal::Discard() {
  std::lock_guard lock(mutex_);
  ForgetLocked();
}

void TRunJournal::ForgetLocked() {
  active_ = false;
  CloseLocked();
  if (!file_.empty()) ::unlink(file_.c_str());
  file_.clear();
  kept_.store(0, std::memory_order_release);
  written_ = 0;
  failed_ = told_ = false;
  problem_.clear();
}

bool TRunJournal::Adopt(const TMeasurementRecord& record, const TRunProgramme& programme,
                        std::span<const TDataPoint> points) {
  Begin(record, programme);
  for (const TDataPoint& p : points) KeepPoint(p);
  active_ = false;
  Sync();
  return keeping();
}

bool TRunJournal::keeping() const {
  std::lock_guard lock(mutex_);
  return fd_ >= 0 && !failed_;
}

std::filesystem::path TRunJournal::file() const {
  std::lock_guard lock(mutex_);
  return file_;
}

void TRunJournal::Refuse(std::string problem) {
  std::lock_guard lock(mutex_);
  ForgetLocked();
  refused_ = std::move(problem);
  refusalTold_ = false;
}

std::string TRunJournal::TakeProblem() {
  std::lock_guard lock(mutex_);
  if (!refused_.empty()) {
    if (refusalTold_) return {};
    refusalTold_ = true;
    return refused_;
  }
  if (!failed_ || told_) return {};
  told_ = true;
  return problem_;
}

// Writes on a fixed beat: the next write is due an interval after the last
// one was due, however long that one's sync took, so a kill never loses more
// than an interval of points (unless a single sync outlasts an interval,
// when the next write follows it at once).
void TRunJournal::Writer() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  Clock::time_point due = Clock::now();
  while (!stop_) {
    if (fd_ < 0) {
      wake_.wait(lock, [this] { return stop_ || fd_ >= 0; });
      due = Clock::now();
    } else {
      wake_.wait_until(lock, due, [this] { return stop_; });
    }
    due = std::max(due + kJournalSyncInterval, Clock::now());
    WriteKeptLocked();
    SyncLocked(lock);
  }
}

void TRunJournal::WriteKeptLocked() {
  if (fd_ < 0) return;
  const std::size_t n = kept_.load(std::memory_order_acquire);
  while (written_ < n) {
    const std::size_t count = std::min(n - written_, kChunkPoints);
    for (std::size_t j = 0; j < count; ++j)
      EncodeJournalPoint(written_ + j, handed_[written_ + j], chunk_.get() + j * kJournalPointSize);
    if (const int e =
            WriteAllAt(fd_, chunk_.get(), count * kJournalPointSize, JournalPointOffset(headerSize_, written_))) {
      FailLocked(SystemProblem(file_, e));
      return;
    }
    written_ += count;
    unsynced_ = true;
  }
}

// The sync waits for the disk with the lock released, on a descriptor of its
// own, so nobody waits for it but the caller.
void TRunJournal::SyncLocked(std::unique_lock<std::mutex>& lock) {
  if (fd_ < 0 || !unsynced_) return;
  const int fd = ::dup(fd_);
  if (fd < 0) return;
  unsynced_ = false;
  const bool syncName = !nameSynced_;
  nameSynced_ = true;
  const std::filesystem::path file = file_;
  lock.unlock();
  const int e = ::fdatasync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // A new file's name must last a power cut too.
  if (syncName) {
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  lock.lock();
  if (e != 0 && e != EINVAL && file == file_) FailLocked(SystemProblem(file, e));
}

void TRunJournal::CloseLocked() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TRunJournal::FailLocked(std::string problem) {
  if (!failed_) problem_ = std::move(problem);
  failed_ = true;
  CloseLocked();
}

}  // namespace galvo
