#pragma once
// The far ends the link tests talk to: a listening loopback socket and a
// pseudo-terminal whose master the test holds. Every wait is bounded, so a
// link that hangs fails its test instead of stopping the run.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace galvo::scpitest {

// Longer than any wait of a working test; reached only by a hang.
constexpr double kHangBound = 10.0;

class TFd {
 public:
  explicit TFd(int fd = -1) : fd_(fd) {}
  TFd(TFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TFd& operator=(TFd&& other) noexcept {
    Reset(other.fd_);
    other.fd_ = -1;
    return *this;
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() { Reset(-1); }
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Writes every byte (blocking or not), or throws.
inline void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    const ssize_t m = n < 0 && errno == ENOTSOCK ? ::write(fd, bytes.data(), bytes.size()) : n;
    if (m > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(m));
      continue;
    }
    if (m < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("peer write failed");
    pollfd entry{fd, POLLOUT, 0};
    ::poll(&entry, 1, 100);
  }
}

// Exactly `count` bytes from `fd`, or fewer when kHangBound passes first.
inline std::string ReadBytes(int fd, std::size_t count) {
  std::string got;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHangBound);
  while (got.size() < count && std::chrono::steady_clock::now() < until) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 100) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, count - got.size()));
    if (n <= 0) break;
    got.append(chunk, static_cast<std::size_t>(n));
  }
  return got;
}

// A listening socket on 127.0.0.1 and a port the system chose.
class TListener {
 public:
  TListener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_.get(), 4) != 0 ||
        ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("cannot listen on loopback");
    port_ = ntohs(address.sin_port);
  }
  unsigned port() const { return port_; }
  std::string Address() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
  // The connection a link made (the kernel has completed it already).
  TFd Accept() const {
    pollfd entry{fd_.get(), POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(kHangBound * 1000)) <= 0) throw std::runtime_error("no client");
    return TFd(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  }

 private:
  TFd fd_;
  unsigned port_ = 0;
};

// A pseudo-terminal; the link opens the slave by its name.
class TPty {
 public:
  TPty() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (master_.get() < 0 || ::grantpt(master_.get()) != 0 || ::unlockpt(master_.get()) != 0)
      throw std::runtime_error("no pseudo-terminal");
    char name[128];
    if (::ptsname_r(master_.get(), name, sizeof name) != 0) throw std::runtime_error("no pseudo-terminal name");
    slave_ = name;
  }
  int master() const { return master_.get(); }
  const std::string& slave() const { return slave_; }
  void CloseMaster() { master_.Reset(-1); }
  // Raw mode on the pair without the link's help (the device links leave
  // the terminal's mode alone).
  void MakeRaw() const {
    termios mode{};
    ::tcgetattr(master_.get(), &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(master_.get(), TCSANOW, &mode);
  }

 private:
  TFd master_;
  std::string slave_;
};

}  // namespace galvo::scpitest
