#include "LinkEndpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace galvo::smusim {

void FileDescriptor::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

TcpListener::TcpListener(std::uint16_t port) {
  socket_ = FileDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket_.Valid()) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  const int yes = 1;
  ::setsockopt(socket_.Get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket_.Get(), 4) != 0) {
    throw std::runtime_error("port " + std::to_string(port) + ": " + std::strerror(errno));
  }
  socklen_t length = sizeof address;
  ::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

std::optional<FileDescriptor> TcpListener::Accept() {
  FileDescriptor client(::accept4(socket_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!client.Valid()) return std::nullopt;
  const int yes = 1;
  ::setsockopt(client.Get(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return client;
}

PtyPair::PtyPair() {
  master_ = FileDescriptor(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master_.Valid() || ::grantpt(master_.Get()) != 0 || ::unlockpt(master_.Get()) != 0) {
    throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
  }
  char name[128] = {};
  if (::ptsname_r(master_.Get(), name, sizeof name) != 0) {
    throw std::runtime_error(std::string("ptsname: ") + std::strerror(errno));
  }
  slavePath_ = name;
  slave_ = FileDescriptor(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave_.Valid()) throw std::runtime_error(slavePath_ + ": " + std::strerror(errno));
  // Raw: no echo, no line editing, no CR/LF translation, 8 bits.
  termios mode{};
  if (::tcgetattr(slave_.Get(), &mode) == 0) {
    ::cfmakeraw(&mode);
    ::tcsetattr(slave_.Get(), TCSANOW, &mode);
  }
  SetNonBlocking(master_.Get());
}

void PtyPair::HangUp() {
  slave_.Reset();
  master_.Reset();
}

}  // namespace galvo::smusim
