#include "SmuServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "LinkEndpoint.h"
#include "SimulatedSmu.h"

namespace galvo::smusim {
namespace {

// A line longer than this is no SCPI message; it is dropped.
constexpr std::size_t kLongestLine = 1 << 20;
// The thread looks at its faults and its stop flag at least this often.
constexpr int kLongestPollMs = 20;

}  // namespace

class TSmuServer::TImpl {
 public:
  TImpl(const TSimOptions& options, std::optional<TcpListener> listener, std::optional<PtyPair> pty)
      : instrument_(options, ClockMode::Steady), listener_(std::move(listener)), pty_(std::move(pty)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
    wakeRead_ = FileDescriptor(fds[0]);
    wakeWrite_ = FileDescriptor(fds[1]);
    thread_ = std::thread([this] { Serve(); });
  }

  ~TImpl() {
    stop_ = true;
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(wakeWrite_.Get(), &byte, 1);
    thread_.join();
  }

  std::string Address() const {
    if (listener_) return "tcp:127.0.0.1:" + std::to_string(listener_->Port());
    return "serial:" + pty_->SlavePath();
  }

  mutable std::mutex mutex_;
  TSmuInstrument instrument_;
  std::vector<std::string> commands_;
  int dropAfter_ = -1;
  int silentAfter_ = -1;

 private:
  void Serve();
  int ConnectionFd() const { return listener_ ? client_.Get() : (pty_->Open() ? pty_->MasterFd() : -1); }
  void CloseConnection();
  void ReadFrom(int fd);
  void TakeLine(const std::string& line);
  void Flush(int fd);
  int PollTimeoutMs();
  void CheckFaults();

  std::optional<TcpListener> listener_;
  std::optional<PtyPair> pty_;
  FileDescriptor client_;
  FileDescriptor wakeRead_;
  FileDescriptor wakeWrite_;
  std::string partial_;
  std::string output_;
  bool silent_ = false;
  bool dropped_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void TSmuServer::TImpl::CloseConnection() {
  partial_.clear();
  output_.clear();
  if (listener_)
    client_.Reset();
  else
    pty_->HangUp();
}

int TSmuServer::TImpl::PollTimeoutMs() {
  std::lock_guard lock(mutex_);
  const std::optional<double> next = instrument_.NextEvent();
  if (!next) return kLongestPollMs;
  const double wait = *next - instrument_.Now();
  return std::clamp(static_cast<int>(std::ceil(wait * 1000.0)), 0, kLongestPollMs);
}

void TSmuServer::TImpl::Serve() {
  while (!stop_) {
    const int fd = ConnectionFd();
    pollfd polls[2] = {{wakeRead_.Get(), POLLIN, 0}, {-1, 0, 0}};
    if (fd >= 0) {
      polls[1] = {fd, static_cast<short>(POLLIN | (output_.empty() ? 0 : POLLOUT)), 0};
    } else if (listener_) {
      polls[1] = {listener_->Fd(), POLLIN, 0};
    }
    ::poll(polls, 2, PollTimeoutMs());
    if (stop_) return;
    if (fd < 0 && listener_ && (polls[1].revents & POLLIN)) {
      if (auto client = listener_->Accept()) client_ = std::move(*client);
      continue;
    }
    if (fd >= 0 && (polls[1].revents & (POLLIN | POLLHUP | POLLERR))) ReadFrom(fd);
    {
      std::lock_guard lock(mutex_);
      instrument_.Update();
      for (std::string& reply : instrument_.TakeReplies()) {
        if (!silent_) output_ += reply + "\n";
      }
    }
    // What was answered before a fault still goes out; the fault takes what follows.
    if (ConnectionFd() >= 0 && !output_.empty()) Flush(ConnectionFd());
    CheckFaults();
  }
}

void TSmuServer::TImpl::ReadFrom(int fd) {
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
    // The client went away (a pseudo-terminal reports EIO while no client
    // has the slave open: that is not the end).
    if (listener_) CloseConnection();
    if (!listener_) ::usleep(1000);
    return;
  }
  if (got < 0) return;
  for (ssize_t i = 0; i < got; ++i) {
    const char c = buffer[i];
    if (c == '\x03' || c == '\x18') {
      // The RS-232 break: device clear.
      partial_.clear();
      output_.clear();
      std::lock_guard lock(mutex_);
      commands_.emplace_back(1, c);
      instrument_.DeviceClear();
    } else if (c == '\n' || c == '\r') {
      if (!partial_.empty()) TakeLine(std::exchange(partial_, std::string()));
    } else if (partial_.size() < kLongestLine) {
      partial_.push_back(c);
    }
  }
}

void TSmuServer::TImpl::TakeLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  commands_.push_back(line);
  // A hung instrument hears nothing any more.
  if (!silent_) instrument_.Receive(line);
}

void TSmuServer::TImpl::Flush(int fd) {
  const ssize_t sent = ::write(fd, output_.data(), output_.size());
  if (sent > 0) output_.erase(0, static_cast<std::size_t>(sent));
  if (sent < 0 && errno != EAGAIN && errno != EINTR && listener_) CloseConnection();
}

void TSmuServer::TImpl::CheckFaults() {
  std::lock_guard lock(mutex_);
  // A sweep that took the last reading first ends and answers (an endless
  // one never would).
  if (instrument_.Busy() && !instrument_.Endless()) return;
  const int readings = instrument_.ReadingsTaken();
  if (silentAfter_ >= 0 && readings >= silentAfter_) silent_ = true;
  if (!dropped_ && dropAfter_ >= 0 && readings >= dropAfter_ && ConnectionFd() >= 0) {
    dropped_ = true;
    CloseConnection();
  }
}

TSmuServer::TSmuServer(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}
TSmuServer::~TSmuServer() = default;

std::unique_ptr<TSmuServer> TSmuServer::ListenTcp(const TSimOptions& options, std::uint16_t port) {
  return std::unique_ptr<TSmuServer>(new TSmuServer(std::make_unique<TImpl>(options, TcpListener(port), std::nullopt)));
}

std::unique_ptr<TSmuServer> TSmuServer::OpenPty(const TSimOptions& options) {
  return std::unique_ptr<TSmuServer>(new TSmuServer(std::make_unique<TImpl>(options, std::nullopt, PtyPair())));
}

std::string TSmuServer::Address() const { return impl_->Address(); }

std::vector<std::string> TSmuServer::Commands() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->commands_;
}

void TSmuServer::ClearCommands() {
  std::lock_guard lock(impl_->mutex_);
  impl_->commands_.clear();
  impl_->instrument_.ClearCounts();
}

void TSmuServer::DropLinkAfterReadings(int readings) {
  std::lock_guard lock(impl_->mutex_);
  impl_->dropAfter_ = readings;
}

void TSmuServer::GoSilentAfterReadings(int readings) {
  std::lock_guard lock(impl_->mutex_);
  impl_->silentAfter_ = readings;
}

void TSmuServer::PushError(int code, const std::string& text) {
  std::lock_guard lock(impl_->mutex_);
  impl_->instrument_.PushError(code, text);
}

bool TSmuServer::OutputOn() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->instrument_.OutputOn();
}

double TSmuServer::SourcedAmperes() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->instrument_.SourcedAmperes();
}

int TSmuServer::ReadingsTaken() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->instrument_.ReadingsTaken();
}

std::vector<double> TSmuServer::ReadingVolts() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->instrument_.ReadingVolts();
}

int TSmuServer::OutputOnTransitions() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->instrument_.OutputOnTransitions();
}

}  // namespace galvo::smusim
