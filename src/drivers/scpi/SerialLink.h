#pragma once
// A serial line (RS-232, a USB serial adapter) in raw mode: 8 data bits, no
// parity, 1 stop bit, no flow control.

#include "drivers/scpi/StreamLink.h"

namespace galvo {

class TSerialLink final : public TStreamLink {
 public:
  TSerialLink(std::string address, int fd, unsigned baud);
  ~TSerialLink() override;
  TSerialLink(const TSerialLink&) = delete;
  TSerialLink& operator=(const TSerialLink&) = delete;

  double SecondsPerByte() const override { return 10.0 / baud_; }

 protected:
  std::string EndOfStreamReason() const override;

 private:
  unsigned baud_;
};

TLinkOpening OpenSerialLink(const TScpiAddress& where, std::string address);

}  // namespace galvo
