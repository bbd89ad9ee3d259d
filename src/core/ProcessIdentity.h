#pragma once
// Which process on which machine, told apart from a later process that got
// the same number: the host name, the boot it runs in, the process id and the
// moment the process started (clock ticks after boot, from /proc). A file
// that names its writer this way can later be judged: is the writer still
// running, or is what it left behind free to be taken up?

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace galvo {

struct TProcessIdentity {
  std::string host;    // the machine's node name
  std::string bootId;  // this boot of the machine; empty when unknown
  std::int64_t pid = 0;
  std::uint64_t startTicks = 0;  // 0 when unknown

  friend bool operator==(const TProcessIdentity&, const TProcessIdentity&) = default;
};

// The calling process.
TProcessIdentity ThisProcess();

enum class Liveness {
  Gone,     // that process no longer runs
  Running,  // it runs
  Unknown,  // it ran on another machine: there is no telling from here
};

// A process of this host counts as gone when the machine has been started
// since, when no process has its number, when the process with its number
// started at another moment (the number was given again), or when it has
// ended and only waits for its parent to collect it (a zombie).
Liveness LivenessOf(const TProcessIdentity& who);

struct TProcessStat {
  char state = '?';              // field 3: R, S, D, ... Z (ended, not yet collected), X (dead)
  std::uint64_t startTicks = 0;  // field 22
};

// The fields of a line of /proc/<pid>/stat the liveness rule needs. The
// command name in parentheses may hold blanks and parentheses itself, so the
// fields are counted after the last ')'.
std::optional<TProcessStat> ParseProcessStat(std::string_view statLine);

}  // namespace galvo
