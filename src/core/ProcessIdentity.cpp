#include "core/ProcessIdentity.h"

#include <sys/utsname.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <fstream>
#include <iterator>

namespace galvo {
namespace {

std::string FirstLine(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string HostName() {
  struct utsname u {};
  if (::uname(&u) != 0) return {};
  return u.nodename;
}

std::optional<TProcessStat> StatOf(std::int64_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  if (!in) return std::nullopt;
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseProcessStat(line);
}

bool ProcessNumberInUse(std::int64_t pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<TProcessStat> ParseProcessStat(std::string_view statLine) {
  const std::size_t close = statLine.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view rest = statLine.substr(close + 1);
  TProcessStat stat;
  // After the name come field 3 (state) onwards; the start time is field 22.
  for (int field = 3;; ++field) {
    const std::size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    rest = rest.substr(begin);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (field == 3) {
      if (end != 1) return std::nullopt;
      stat.state = rest[0];
    }
    if (field == 22) {
      const auto [p, ec] = std::from_chars(rest.data(), rest.data() + end, stat.startTicks);
      if (ec != std::errc() || p != rest.data() + end) return std::nullopt;
      return stat;
    }
    rest = rest.substr(end);
  }
}

TProcessIdentity ThisProcess() {
  TProcessIdentity me;
  me.host = HostName();
  me.bootId = FirstLine("/proc/sys/kernel/random/boot_id");
  me.pid = ::getpid();
  me.startTicks = StatOf(me.pid).value_or(TProcessStat{}).startTicks;
  return me;
}

Liveness LivenessOf(const TProcessIdentity& who) {
  const TProcessIdentity me = ThisProcess();
  if (who.host != me.host) return Liveness::Unknown;
  if (who == me) return Liveness::Running;
  if (!who.bootId.empty() && !me.bootId.empty() && who.bootId != me.bootId) return Liveness::Gone;
  if (!ProcessNumberInUse(who.pid)) return Liveness::Gone;
  // Without /proc only the number can be asked, as the owner names do.
  const std::optional<TProcessStat> stat = StatOf(who.pid);
  if (!stat) return Liveness::Running;
  if (stat->state == 'Z' || stat->state == 'X') return Liveness::Gone;
  if (who.startTicks == 0) return Liveness::Running;
  return stat->startTicks == who.startTicks ? Liveness::Running : Liveness::Gone;
}

}  // namespace galvo
