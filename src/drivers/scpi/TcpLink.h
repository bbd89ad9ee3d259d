#pragma once
// A raw TCP socket to an instrument's SCPI port.

#include "drivers/scpi/StreamLink.h"

namespace galvo {

class TTcpLink final : public TStreamLink {
 public:
  TTcpLink(std::string address, int socket);
  // Says goodbye with a FIN: an instrument keeps its port busy for a client
  // that vanished without one.
  ~TTcpLink() override;
  TTcpLink(const TTcpLink&) = delete;
  TTcpLink& operator=(const TTcpLink&) = delete;

  double SecondsPerByte() const override { return 0.0; }

 protected:
  ssize_t ReadSome(char* data, std::size_t size, const TDeadline& deadline) override;
  ssize_t WriteSome(const char* data, std::size_t size, const TDeadline& deadline) override;
  std::string EndOfStreamReason() const override;
};

TLinkOpening OpenTcpLink(const TScpiAddress& where, std::string address, double timeout);

}  // namespace galvo
