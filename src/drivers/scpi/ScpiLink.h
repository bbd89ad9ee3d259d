#pragma once
// A line-oriented link to an instrument that speaks SCPI: a raw TCP socket,
// a serial line or a USBTMC device file. Commands go out ending in LF;
// replies come back ending in LF or CR LF. Every wait has a time-out, and a
// link that is lost (the peer closed it, the cable is out, the device went
// away) says so instead of hanging.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace galvo {

class ScpiLink {
 public:
  virtual ~ScpiLink() = default;

  // Sends one command or query; the LF is added here. False when the link is
  // lost or the line could not be written within `timeout` seconds.
  virtual bool Send(std::string_view line, double timeout) = 0;

  // The next reply line, without its LF or CR LF, when it is complete within
  // `timeout` seconds (0: only what has arrived already). Nothing on a
  // time-out or a lost link (Lost() tells which). A line cut by a time-out is
  // kept: the next call goes on with it.
  virtual std::optional<std::string> ReadLine(double timeout) = 0;

  // True once the link is gone for good; every later call fails at once.
  virtual bool Lost() const = 0;

  // Why the link was lost, for messages ("the instrument closed the connection",
  // "read: Input/output error"); empty while it is not.
  virtual std::string LostReason() const = 0;

  // Throws away what has arrived and not been read, a partial line too (the
  // late reply to a query that timed out).
  virtual void Discard() = 0;

  // How long one byte takes on the line, seconds: 10 bits at the baud rate
  // on a serial line; 0 where that is negligible.
  virtual double SecondsPerByte() const = 0;

  // The address as the user wrote it, for messages.
  virtual const std::string& Address() const = 0;
};

enum class LinkKind { Tcp, Serial, Usbtmc };

struct TScpiAddress {
  LinkKind kind = LinkKind::Tcp;
  std::string host;           // tcp
  std::uint16_t port = 5025;  // tcp
  std::string device;         // serial and usbtmc: the device file
  unsigned baud = 9600;       // serial
};

// "tcp:HOST[:PORT]", "serial:DEVICE[:BAUD]", "usbtmc:DEVICE". Nothing, with
// `problem` set to what is wrong, for anything else.
std::optional<TScpiAddress> ParseScpiAddress(std::string_view text, std::string& problem);

struct TLinkOpening {
  std::unique_ptr<ScpiLink> link;  // none when `problem` says why
  std::string problem;
};

// Opens the link within `timeout` seconds (a host that does not answer, a
// device that is absent or busy: nothing, and why).
TLinkOpening OpenScpiLink(std::string_view address, double timeout);

}  // namespace galvo
