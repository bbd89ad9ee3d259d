#include "drivers/scpi/TcpLink.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "drivers/scpi/HostResolver.h"

namespace galvo {

TTcpLink::TTcpLink(std::string address, int socket) : TStreamLink(std::move(address), socket) {}

TTcpLink::~TTcpLink() {
  ::shutdown(Fd(), SHUT_WR);
  // Unread bytes at close() would make the kernel answer with a reset
  // instead of the FIN; take what is there, without waiting for more, and
  // without following a peer that never stops sending.
  char scrap[4096];
  for (int n = 0; n < 256 && ::recv(Fd(), scrap, sizeof scrap, MSG_DONTWAIT) > 0; ++n) {
  }
}

ssize_t TTcpLink::ReadSome(char* data, std::size_t size, const TDeadline&) { return ::recv(Fd(), data, size, 0); }

ssize_t TTcpLink::WriteSome(const char* data, std::size_t size, const TDeadline&) {
  // Never SIGPIPE: a peer that went away is a lost link, not the program's end.
  return ::send(Fd(), data, size, MSG_NOSIGNAL);
}

std::string TTcpLink::EndOfStreamReason() const { return "the instrument closed the connection"; }

namespace {

// Locale-free and short ("1.5", not "1.500000").
std::string SecondsText(double seconds) {
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, seconds, std::chars_format::general, 3);
  return std::string(text, r.ptr);
}

std::string Where(const TScpiAddress& where) { return where.host + " port " + std::to_string(where.port); }

// The options a long-lived instrument session wants: commands go out at
// once (no Nagle delay on a short query), and a peer that vanished without
// a word is noticed within about a minute.
void TuneSocket(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  const int idle = 30;
  const int interval = 5;
  const int count = 4;
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

// One address tried: the connected socket, or -1 with `error` set (ETIMEDOUT
// when the deadline came first).
int ConnectOne(const TSocketAddress& to, const TDeadline& deadline, int& error) {
  FileDescriptor fd(::socket(to.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
  if (fd.get() < 0) {
    error = errno;
    return -1;
  }
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to.address), to.length) != 0) {
    if (errno != EINPROGRESS) {
      error = errno;
      return -1;
    }
    const TFdWait wait = WaitForFd(fd.get(), POLLOUT, deadline);
    if (wait.outcome != WaitOutcome::Ready) {
      error = wait.outcome == WaitOutcome::TimedOut ? ETIMEDOUT : wait.error;
      return -1;
    }
    socklen_t length = sizeof error;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) return -1;
  }
  TuneSocket(fd.get());
  return fd.Release();
}

}  // namespace

TLinkOpening OpenTcpLink(const TScpiAddress& where, std::string address, double timeout) {
  const TDeadline deadline(timeout);
  TResolved resolved = ResolveHost(where.host, where.port, deadline);
  if (resolved.addresses.empty()) return {nullptr, std::move(resolved.problem)};
  int error = 0;
  for (const TSocketAddress& to : resolved.addresses) {
    const int fd = ConnectOne(to, deadline, error);
    if (fd >= 0) return {std::make_unique<TTcpLink>(std::move(address), fd), {}};
    if (deadline.Passed()) break;
  }
  if (error == ETIMEDOUT)
    return {nullptr,
            "No answer from " + Where(where) + " within " + SecondsText(timeout) + " s: " + std::strerror(error) + "."};
  return {nullptr, "Cannot connect to " + Where(where) + ": " + std::strerror(error) + "."};
}

}  // namespace galvo
