#include "drivers/OwnerRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "core/FileIo.h"

namespace galvo {
namespace {

constexpr const char* kNamesFile = "owners";
constexpr const char* kLockFile = "owners.lock";
constexpr std::size_t kLongestFile = std::size_t{64} * 1024;

// What the system reports of a running process: its state and its start
// time (clock ticks after boot), fields 3 and 22 of /proc/<pid>/stat. The
// name in field 2 may hold blanks and parentheses, so the fields are
// counted after its last ')'.
struct ProcessState {
  char state = '?';
  unsigned long long start = 0;
};

std::optional<ProcessState> ReadProcessState(long pid) {
  const FileRead read = ReadFilePrefix("/proc/" + std::to_string(pid) + "/stat", 4096);
  if (!read.status.ok()) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  const std::size_t close = text.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(close + 1);
  ProcessState state;
  for (int field = 3; field <= 22; ++field) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view value = rest.substr(0, end);
    if (value.empty()) return std::nullopt;
    if (field == 3) state.state = value.front();
    if (field == 22) {
      const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), state.start);
      if (ec != std::errc() || p != value.data() + value.size()) return std::nullopt;
    }
    rest.remove_prefix(end);
  }
  return state;
}

// A claim is live while its process runs: the number in use, by a process
// that started when the claim's did. A zombie has ended; without /proc the
// number alone has to do.
bool ProcessRuns(long pid, unsigned long long start) {
  if (pid <= 0 || pid > INT_MAX) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  const std::optional<ProcessState> now = ReadProcessState(pid);
  if (!now) return true;
  if (now->state == 'Z' || now->state == 'X') return false;
  return start == 0 || now->start == start;
}

// A claimant within its process: 16 hexadecimal digits, fresh for every
// registry object.
std::string NewClaimant() {
  std::random_device random;
  const std::uint64_t value = (static_cast<std::uint64_t>(random()) << 32) ^ random();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Holds the registry's lock for one read or one change.
class RegistryLock {
 public:
  RegistryLock(const std::filesystem::path& file, int mode)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600)) {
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

template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && p == text.data() + text.size();
}

bool IsClaimant(std::string_view text) {
  return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Empty when the directory is a private one of this user (made when
// missing); else why it is not. Only such a directory can hold the names:
// one another user made or may write to could hold names planted or
// removed behind this program's back.
std::string PrivateDirectoryProblem(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory.parent_path(), ec);
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return directory.string() + ": " + std::strerror(errno);
  struct stat st {};
  if (::lstat(directory.c_str(), &st) != 0) return directory.string() + ": " + std::strerror(errno);
  const char* why = !S_ISDIR(st.st_mode)       ? "it is no directory"
                    : st.st_uid != ::geteuid() ? "it belongs to another user"
                    : (st.st_mode & 022) != 0  ? "others may write to it"
                                               : nullptr;
  if (why) return directory.string() + ": not a private directory of this user (" + why + ")";
  return {};
}

}  // namespace

std::vector<OwnerClaim> ReadOwnerClaims(std::string_view text) {
  std::vector<OwnerClaim> claims;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::string_view fields[4];
    bool whole = true;
    for (std::string_view& field : fields) {
      const std::size_t blank = line.find(' ');
      if (blank == 0 || blank == std::string_view::npos) {
        whole = false;
        break;
      }
      field = line.substr(0, blank);
      line.remove_prefix(blank + 1);
    }
    OwnerClaim c;
    if (!whole || !ReadNumber(fields[1], c.pid) || !ReadNumber(fields[2], c.start) || !IsClaimant(fields[3])) continue;
    c.slot = std::string(fields[0]);
    c.claimant = std::string(fields[3]);
    c.name = KeepableOwnerName(line);
    if (c.name.empty()) continue;
    claims.push_back(std::move(c));
  }
  return claims;
}

std::string WriteOwnerClaims(const std::vector<OwnerClaim>& claims) {
  std::string text;
  for (const OwnerClaim& c : claims)
    text +=
        c.slot + ' ' + std::to_string(c.pid) + ' ' + std::to_string(c.start) + ' ' + c.claimant + ' ' + c.name + '\n';
  return text;
}

std::vector<OwnerRegistry::Claim> OwnerRegistry::LiveClaims() const {
  const FileRead read = ReadFilePrefix(directory_ / kNamesFile, kLongestFile);
  if (!read.status.ok()) return {};
  std::vector<Claim> claims =
      ReadOwnerClaims(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
  std::erase_if(claims, [](const Claim& c) { return !ProcessRuns(c.pid, c.start); });
  return claims;
}

bool OwnerRegistry::Mine(const Claim& c) const { return c.pid == pid_ && c.start == start_ && c.claimant == claimant_; }

OwnerRegistry::Claim OwnerRegistry::MyClaim(std::string_view slot, const std::string& name) const {
  return Claim{std::string(slot), pid_, start_, claimant_, name};
}

// The claims that are gone are left out as a change rewrites the file.
bool OwnerRegistry::Write(const std::vector<Claim>& claims) {
  const std::string text = WriteOwnerClaims(claims);
  const TIoStatus written =
      WriteFileSafely(directory_ / kNamesFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  problem_ = written.ok() ? std::string() : written.text;
  return written.ok();
}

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

OwnerRegistry::OwnerRegistry(std::filesystem::path directory)
    : directory_(std::move(directory)), pid_(::getpid()), claimant_(NewClaimant()) {
  if (const std::optional<ProcessState> self = ReadProcessState(pid_)) start_ = self->start;
  Trusted();
}

// Asked again at every change: a directory removed and made anew by
// someone else since is caught, and one put right takes effect at once.
bool OwnerRegistry::Trusted() {
  std::string problem = PrivateDirectoryProblem(directory_);
  const bool was = trusted_;
  trusted_ = problem.empty();
  if (!trusted_)
    problem_ = std::move(problem);
  else if (!was)
    problem_.clear();
  return trusted_;
}

std::string OwnerRegistry::Get(std::string_view slot) const {
  if (!trusted_) return {};
  RegistryLock lock(directory_ / kLockFile, LOCK_SH);
  for (const Claim& c : LiveClaims())
    if (c.slot == slot) return c.name;
  return {};
}

bool OwnerRegistry::Set(std::string_view slot, std::string_view name) {
  const std::string kept = KeepableOwnerName(name);
  // Nothing can be freed where nothing could be written.
  if (!Trusted()) return kept.empty();
  RegistryLock lock(directory_ / kLockFile, LOCK_EX);
  if (!lock.held()) {
    problem_ = (directory_ / kLockFile).string() + ": " + std::strerror(errno);
    return false;
  }
  std::vector<Claim> claims = LiveClaims();
  for (const Claim& c : claims)
    if (c.slot == slot && !Mine(c)) return false;  // another program's claim stays
  std::erase_if(claims, [&](const Claim& c) { return c.slot == slot; });
  if (!kept.empty()) claims.push_back(MyClaim(slot, kept));
  return Write(claims);
}

TModuleClaim OwnerRegistry::ClaimAll(std::span<const std::string_view> modules,
                                     std::span<const std::string_view> timers, std::string_view name) {
  const std::string kept = KeepableOwnerName(name);
  if (kept.empty()) return {};
  if (!Trusted()) return {0, problem_};
  RegistryLock lock(directory_ / kLockFile, LOCK_EX);
  if (!lock.held()) {
    problem_ = (directory_ / kLockFile).string() + ": " + std::strerror(errno);
    return {0, problem_};
  }
  std::vector<Claim> claims = LiveClaims();
  auto held = [&](std::string_view slot) {
    return std::any_of(claims.begin(), claims.end(), [&](const Claim& c) { return c.slot == slot; });
  };
  for (std::string_view m : modules)
    if (held(m)) return {};
  for (std::size_t t = 0; t < timers.size() && t < 255; ++t) {
    if (held(timers[t])) continue;
    for (std::string_view m : modules) claims.push_back(MyClaim(m, kept));
    claims.push_back(MyClaim(timers[t], kept));
    if (!Write(claims)) return {0, problem_};
    return {static_cast<std::uint8_t>(t + 1), {}};
  }
  return {};
}

}  // namespace galvo
