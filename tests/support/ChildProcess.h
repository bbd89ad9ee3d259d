#pragma once
// Runs part of a test in a child process: a call that would block for ever,
// a process killed in the middle of a write, or a user given up for an
// unprivileged one can then be watched without taking the test program
// with it.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <string_view>

namespace galvo::test {

struct ChildOutcome {
  bool finished = false;  // false: still running at the deadline, and killed then
  int status = 0;         // as waitpid gives it
  std::string output;     // what the child wrote to its pipe

  bool Exited(int code) const { return finished && WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool KilledBy(int signal) const { return finished && WIFSIGNALED(status) && WTERMSIG(status) == signal; }
};

// Writes all of text to a descriptor (the child's pipe).
inline void Tell(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// body runs in the child with the write end of a pipe; what it returns is
// the child's exit code. The child leaves through _exit, so nothing of the
// parent's own clean-up (scratch directories, the test framework) runs in
// it as well.
inline ChildOutcome RunInChild(const std::function<int(int out)>& body,
                               std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  ChildOutcome outcome;
  int fds[2];
  if (::pipe(fds) != 0) return outcome;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return outcome;
  }
  if (pid == 0) {
    ::close(fds[0]);
    const int code = body(fds[1]);
    ::_exit(code);
  }
  ::close(fds[1]);
  const auto end = std::chrono::steady_clock::now() + deadline;
  auto left = [&] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, ms.count()));
  };
  // Read until the child closes its end (it ended) or the deadline.
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, left());
    if (ready <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    outcome.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  for (;;) {
    const pid_t done = ::waitpid(pid, &outcome.status, WNOHANG);
    if (done == pid) {
      outcome.finished = true;
      return outcome;
    }
    if (left() == 0) break;
    ::usleep(1000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &outcome.status, 0);
  return outcome;
}

}  // namespace galvo::test
