// Two programs on one machine that start a run at the same moment: the
// instrument goes to exactly one of them, the other is told it is in use.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MessageCodes.h"
#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "support/AppFixture.h"
#include "support/ChildProcess.h"

namespace galvo::testing {
namespace {

using galvo::test::Tell;

// One program in a child process. It is built first, says "ready", then
// waits at `start` until the test lets it go and sends Run. A run that got the instrument
// says "won" from within (the claim is held then) and keeps it until `hold`
// is closed, so the other program claims while this one still holds it.
// Last it reports the user messages it showed.
[[noreturn]] void Program(const std::filesystem::path& directory, int start, int hold, int out) {
  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Virtual;
  options.conversionSeconds = 1e-3;
  options.settingsFile = directory / "simulator.conf";
  options.ownerDirectory = directory / "owners";
  auto sim = MakeSimulatedInstrument(options);
  HeadlessWindowHost host(1000, 700);
  {
    TMeasurementApp app(host, sim->Parts());
    host.Show();
    app.Start();
    TMainWindow& w = app.mainWindow();
    CurrentOf(w).record.timeMax.Set("0.1 s");
    CurrentOf(w).DeriveValues();
    host.OnProcessEvents([&](int call) {
      if (call == 0) {
        Tell(out, "won ");
        char c;
        while (::read(hold, &c, 1) > 0) {
        }
      }
      return false;
    });
    Tell(out, "ready ");
    char c;
    while (::read(start, &c, 1) > 0) {
    }
    host.SendCommand(201);
    std::string codes = "messages";
    for (int code : UserMessageCodes(host)) codes += " " + std::to_string(code);
    Tell(out, codes);
  }
  ::_exit(0);
}

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() { CloseWrite(), CloseRead(); }
  void CloseWrite() {
    if (fds[1] >= 0) ::close(fds[1]);
    fds[1] = -1;
  }
  void CloseRead() {
    if (fds[0] >= 0) ::close(fds[0]);
    fds[0] = -1;
  }
};

struct Trial {
  std::string output[2];
};

// Releases both programs, the second `lag` after the first; once each has
// either won or finished, lets the winner (or winners) finish too.
Trial RunTrial(const std::filesystem::path& directory, std::chrono::microseconds lag) {
  Pipe start[2], hold, out[2];
  pid_t pid[2];
  for (int k = 0; k < 2; ++k) {
    pid[k] = ::fork();
    if (pid[k] == 0) {
      for (int j = 0; j < 2; ++j) {
        start[j].CloseWrite();
        out[j].CloseRead();
        if (j != k) start[j].CloseRead(), out[j].CloseWrite();
      }
      hold.CloseWrite();
      Program(directory, start[k].fds[0], hold.fds[0], out[k].fds[1]);
    }
  }
  hold.CloseRead();
  for (int k = 0; k < 2; ++k) out[k].CloseWrite(), start[k].CloseRead();
  Trial trial;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool ended[2] = {false, false};
  auto has = [&](int k, const char* word) { return trial.output[k].find(word) != std::string::npos; };
  auto decided = [&](int k) { return ended[k] || has(k, "won"); };
  bool started = false;
  while (!(ended[0] && ended[1]) && std::chrono::steady_clock::now() < deadline) {
    // Both programs are built before either is let go.
    if (!started && has(0, "ready") && has(1, "ready")) {
      started = true;
      start[0].CloseWrite();
      if (lag.count() > 0) std::this_thread::sleep_for(lag);
      start[1].CloseWrite();
    }
    if (decided(0) && decided(1)) hold.CloseWrite();
    pollfd p[2] = {{out[0].fds[0], POLLIN, 0}, {out[1].fds[0], POLLIN, 0}};
    if (::poll(p, 2, 100) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (ended[k] || !(p[k].revents & (POLLIN | POLLHUP))) continue;
      char buffer[256];
      const ssize_t n = ::read(out[k].fds[0], buffer, sizeof buffer);
      if (n <= 0)
        ended[k] = true;
      else
        trial.output[k].append(buffer, static_cast<std::size_t>(n));
    }
  }
  for (std::string& o : trial.output)
    if (o.starts_with("ready ")) o.erase(0, 6);
  hold.CloseWrite();
  for (int k = 0; k < 2; ++k) {
    if (!ended[k]) ::kill(pid[k], SIGKILL);
    int status = 0;
    ::waitpid(pid[k], &status, 0);
  }
  return trial;
}

TEST(ClaimRace, OfTwoProgramsClaimingAtOnceExactlyOneWins) {
  ScratchCurrentDirectory directory;
  std::ofstream(directory.path() / "simulator.conf") << "noise = 0\nerrors = no\n";
  constexpr int kTrials = 40;
  std::vector<std::string> otherwise;
  for (int i = 0; i < kTrials; ++i) {
    // Released at the same instant, and one 1 ms after the other.
    const auto lag = std::chrono::microseconds(i % 2 == 0 ? 0 : 1000);
    const Trial t = RunTrial(directory.path(), lag);
    const bool won[2] = {t.output[0] == "won messages", t.output[1] == "won messages"};
    const bool told[2] = {t.output[0] == "messages 2", t.output[1] == "messages 2"};
    if (!((won[0] && told[1]) || (won[1] && told[0])))
      otherwise.push_back("trial " + std::to_string(i) + ": \"" + t.output[0] + "\" and \"" + t.output[1] + "\"");
  }
  EXPECT_TRUE(otherwise.empty()) << otherwise.size() << " of " << kTrials << " trials did not end with one winner, "
                                 << "the first: " << (otherwise.empty() ? "" : otherwise[0]);
  // The owner names are all free again.
  auto sim = [&] {
    SimulatedInstrumentOptions o;
    o.clock = ClockKind::Virtual;
    o.settingsFile = directory.path() / "simulator.conf";
    o.ownerDirectory = directory.path() / "owners";
    return MakeSimulatedInstrument(o);
  }();
  EXPECT_EQ(sim->AdcGetOwner(), "");
  EXPECT_EQ(sim->TimersFindFree(), 1);
}

}  // namespace
}  // namespace galvo::testing
