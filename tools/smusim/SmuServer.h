#pragma once
// The simulated instrument on a thread of its own behind a link, in real
// time: one client at a time over TCP (the next is accepted once it
// closes), or a pseudo-terminal. Faults can be injected while it runs: a
// pulled cable, a hung instrument, an error in its queue.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SimOptions.h"

namespace galvo::smusim {

class TSmuServer {
 public:
  // 127.0.0.1; port 0 takes any free one. Throws std::runtime_error when
  // the link cannot be set up.
  static std::unique_ptr<TSmuServer> ListenTcp(const TSimOptions& options, std::uint16_t port = 0);
  static std::unique_ptr<TSmuServer> OpenPty(const TSimOptions& options);
  ~TSmuServer();
  TSmuServer(const TSmuServer&) = delete;
  TSmuServer& operator=(const TSmuServer&) = delete;

  // "tcp:127.0.0.1:PORT" or "serial:/dev/pts/N", as the driver's addresses are written.
  std::string Address() const;
  // Every command line received, as sent (without its terminator), in order.
  std::vector<std::string> Commands() const;
  // Forgets the lines received and the readings counted.
  void ClearCommands();

  // Closes the link once that many readings were taken (counted since the
  // last ClearCommands) and answered.
  void DropLinkAfterReadings(int readings);
  // Once that many readings were taken and answered, answers nothing and
  // executes nothing more, with the link left open.
  void GoSilentAfterReadings(int readings);
  void PushError(int code, const std::string& text);

  bool OutputOn() const;
  double SourcedAmperes() const;
  int ReadingsTaken() const;
  std::vector<double> ReadingVolts() const;
  int OutputOnTransitions() const;

 private:
  class TImpl;
  explicit TSmuServer(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> impl_;
};

}  // namespace galvo::smusim
