#include "drivers/scpi/StreamLink.h"

#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace galvo {

namespace {

// Big enough that a reply of tens of megabytes takes few calls, small
// enough to be no burden on a link that only ever answers a number.
constexpr std::size_t kChunk = std::size_t{1} << 20;

// What Discard() reads at most: a peer that never stops sending cannot hold
// it forever.
constexpr std::size_t kLongestDrain = TLineBuffer::kLongestLine;

constexpr short kTrouble = POLLHUP | POLLERR | POLLNVAL;

}  // namespace

TStreamLink::TStreamLink(std::string address, int fd) : address_(std::move(address)), fd_(fd) {}

void TStreamLink::MarkLost(std::string reason) {
  if (lostReason_.empty()) lostReason_ = reason.empty() ? "the link was lost" : std::move(reason);
}

void TStreamLink::LoseOnError(const char* call, int error) {
  MarkLost(std::string(call) + ": " + std::strerror(error));
}

ssize_t TStreamLink::ReadSome(char* data, std::size_t size, const TDeadline&) { return ::read(Fd(), data, size); }

ssize_t TStreamLink::WriteSome(const char* data, std::size_t size, const TDeadline&) {
  return ::write(Fd(), data, size);
}

TFdWait TStreamLink::Wait(short events, const TDeadline& deadline) { return WaitForFd(Fd(), events, deadline); }

bool TStreamLink::Send(std::string_view line, double timeout) {
  if (Lost()) return false;
  std::string bytes;
  bytes.reserve(line.size() + 1);
  bytes.append(line);
  bytes.push_back('\n');
  return WriteAll(bytes, TDeadline(timeout));
}

bool TStreamLink::WriteAll(const std::string& bytes, const TDeadline& deadline) {
  std::size_t done = 0;
  // A peer that takes the bytes slowly does not stretch the time-out either.
  while (done < bytes.size() && !Lost() && !(done > 0 && deadline.Passed())) {
    const ssize_t n = WriteSome(bytes.data() + done, bytes.size() - done, deadline);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && !IsTransientError(errno)) {
      LoseOnError("write", errno);
      break;
    }
    const TFdWait wait = Wait(POLLOUT, deadline);
    if (wait.outcome == WaitOutcome::Failed) LoseOnError("poll", wait.error);
    if (wait.outcome == WaitOutcome::TimedOut) break;
  }
  // Half a command would run into the next one on the instrument's side:
  // the stream cannot be trusted after that.
  if (done > 0 && done < bytes.size())
    MarkLost("a command was cut short by a time-out (" + std::to_string(done) + " of " + std::to_string(bytes.size()) +
             " bytes sent)");
  return done == bytes.size() && !Lost();
}

std::optional<std::string> TStreamLink::TakeLine() {
  std::optional<std::string> line = received_.TakeLine();
  if (received_.Overlong()) MarkLost("a reply line is longer than 64 MiB");
  return line;
}

std::optional<std::string> TStreamLink::ReadLine(double timeout) {
  if (Lost()) return std::nullopt;
  if (std::optional<std::string> line = TakeLine()) return line;
  const TDeadline deadline(timeout);
  // One look even with no time at all; then only while time is left, so a
  // long line streaming in does not stretch the time-out.
  for (bool first = true; !Lost() && (first || !deadline.Passed()); first = false) {
    const TFdWait wait = Wait(POLLIN, deadline);
    if (wait.outcome == WaitOutcome::TimedOut) break;
    if (wait.outcome == WaitOutcome::Failed) {
      LoseOnError("poll", wait.error);
      break;
    }
    if (ReadChunk(wait.revents, deadline)) {
      if (std::optional<std::string> line = TakeLine()) return line;
    }
  }
  return std::nullopt;
}

bool TStreamLink::ReadChunk(short revents, const TDeadline& deadline) {
  const ssize_t n = ReadSome(received_.Space(kChunk), kChunk, deadline);
  if (n > 0) {
    received_.Commit(static_cast<std::size_t>(n));
    return true;
  }
  if (n == 0) {
    MarkLost(EndOfStreamReason());
  } else if (!IsTransientError(errno)) {
    LoseOnError("read", errno);
  } else if ((revents & kTrouble) != 0) {
    // A hang-up with nothing left to read: waiting again would only spin.
    MarkLost((revents & POLLNVAL) != 0 ? "the link's descriptor is no longer valid" : EndOfStreamReason());
  }
  return false;
}

void TStreamLink::DrainArrived() {
  const TDeadline now(0.0);
  std::size_t dropped = 0;
  while (!Lost() && dropped < kLongestDrain) {
    const TFdWait wait = Wait(POLLIN, now);
    if (wait.outcome != WaitOutcome::Ready) break;
    const std::size_t before = received_.Pending();
    if (!ReadChunk(wait.revents, now)) break;
    dropped += received_.Pending() - before;
    received_.Clear();
  }
}

void TStreamLink::Discard() {
  received_.Clear();
  if (!Lost()) DrainArrived();
}

}  // namespace galvo
