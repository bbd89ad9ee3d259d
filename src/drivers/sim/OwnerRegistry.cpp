#include "drivers/sim/OwnerRegistry.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/FileIo.h"

namespace galvo {
namespace {

constexpr const char* kNamesFile = "owners";
constexpr const char* kLockFile = "owners.lock";
constexpr std::size_t kLongestFile = 64 * 1024;

struct Claim {
  std::string slot;
  long pid = 0;
  std::string name;
};

bool ProcessRuns(long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Holds the registry's lock for one read or one change.
class RegistryLock {
 public:
  RegistryLock(const std::filesystem::path& file, int mode)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (fd_ < 0) return;
    while (::flock(fd_, mode) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;
  ~RegistryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Lines that do not read as "slot pid name" are dropped: a damaged file
// costs at most the claims written in it.
std::vector<Claim> ReadClaims(const std::filesystem::path& file) {
  std::vector<Claim> claims;
  const FileRead read = ReadFilePrefix(file, kLongestFile);
  if (!read.status.ok()) return claims;
  std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::size_t a = line.find(' ');
    if (a == 0 || a == std::string_view::npos) continue;
    const std::size_t b = line.find(' ', a + 1);
    if (b == std::string_view::npos) continue;
    Claim c;
    c.slot = std::string(line.substr(0, a));
    const auto [p, ec] = std::from_chars(line.data() + a + 1, line.data() + b, c.pid);
    if (ec != std::errc() || p != line.data() + b) continue;
    c.name = KeepableOwnerName(line.substr(b + 1));
    if (c.name.empty()) continue;
    claims.push_back(std::move(c));
  }
  return claims;
}

std::string PrivateDirectoryProblem(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory.parent_path(), ec);
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
    return directory.string() + ": " + std::strerror(errno);
  struct stat st {};
  if (::lstat(directory.c_str(), &st) != 0) return directory.string() + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
    return directory.string() + ": not a private directory of this user";
  return {};
}

}  // namespace

std::string KeepableOwnerName(std::string_view name) {
  std::string kept(name.substr(0, 255));
  for (char& c : kept) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return kept;
}

std::filesystem::path DefaultOwnerDirectory() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
    return std::filesystem::path(runtime) / "galvotrace";
  return std::filesystem::path("/tmp") / ("galvotrace-" + std::to_string(::geteuid()));
}

OwnerRegistry::OwnerRegistry(std::filesystem::path directory) : directory_(std::move(directory)) {
  problem_ = PrivateDirectoryProblem(directory_);
  shared_ = problem_.empty();
  if (!shared_) problem_ += "; the owner names are seen by this program only";
}

std::string OwnerRegistry::Get(std::string_view slot) const {
  if (!shared_) {
    const auto it = local_.find(slot);
    return it == local_.end() ? std::string() : it->second;
  }
  RegistryLock lock(directory_ / kLockFile, LOCK_SH);
  for (const Claim& c : ReadClaims(directory_ / kNamesFile))
    if (c.slot == slot && ProcessRuns(c.pid)) return c.name;
  return {};
}

void OwnerRegistry::Set(std::string_view slot, std::string_view name) {
  const std::string kept = KeepableOwnerName(name);
  if (!shared_) {
    if (kept.empty()) local_.erase(std::string(slot));
    else local_[std::string(slot)] = kept;
    return;
  }
  RegistryLock lock(directory_ / kLockFile, LOCK_EX);
  if (!lock.held()) {
    problem_ = (directory_ / kLockFile).string() + ": " + std::strerror(errno);
    return;
  }
  std::string text;
  for (const Claim& c : ReadClaims(directory_ / kNamesFile)) {
    if (c.slot == slot || !ProcessRuns(c.pid)) continue;  // replaced, or left by a process that is gone
    text += c.slot + ' ' + std::to_string(c.pid) + ' ' + c.name + '\n';
  }
  if (!kept.empty()) text += std::string(slot) + ' ' + std::to_string(::getpid()) + ' ' + kept + '\n';
  const IoStatus written =
      WriteFileSafely(directory_ / kNamesFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  if (!written.ok()) problem_ = written.text;
}

}  // namespace galvo
