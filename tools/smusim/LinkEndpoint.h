#pragma once
// The simulator's end of a link: a TCP listening socket on the loopback
// address, or the master side of a pseudo-terminal in raw mode (the client
// opens the slave, as it would a serial port).

#include <cstdint>
#include <optional>
#include <string>

namespace galvo::smusim {

// An owned file descriptor, closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset();

 private:
  int fd_ = -1;
};

bool SetNonBlocking(int fd);

class TcpListener {
 public:
  // Throws std::runtime_error when the port cannot be had.
  explicit TcpListener(std::uint16_t port);
  int Fd() const { return socket_.Get(); }
  std::uint16_t Port() const { return port_; }
  // The next client, non-blocking; nothing when none is waiting.
  std::optional<FileDescriptor> Accept();

 private:
  FileDescriptor socket_;
  std::uint16_t port_ = 0;
};

class PtyPair {
 public:
  // Throws std::runtime_error when no pseudo-terminal can be had.
  PtyPair();
  int MasterFd() const { return master_.Get(); }
  const std::string& SlavePath() const { return slavePath_; }
  // Hangs the line up for good, as a pulled cable: the client's reads and
  // writes fail from then on.
  void HangUp();
  bool Open() const { return master_.Valid(); }

 private:
  FileDescriptor master_;
  // Held open so that a client closing the slave does not leave the master
  // hung up for the next one.
  FileDescriptor slave_;
  std::string slavePath_;
};

}  // namespace galvo::smusim
