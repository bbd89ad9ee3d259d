#pragma once
// A USB instrument through the kernel's usbtmc driver (/dev/usbtmcN): a
// write() is one command, a read() one response. The driver's reads do not
// wake poll(), so on such a device a read blocks instead, held to the
// caller's time-out by the driver's own time-out. Any other character
// device (a pseudo-terminal, a FIFO) is read and written as a stream with
// poll().

#include <cstdint>

#include "drivers/scpi/StreamLink.h"

namespace galvo {

class TUsbtmcLink final : public TStreamLink {
 public:
  TUsbtmcLink(std::string address, int fd, bool kernelDevice);
  TUsbtmcLink(const TUsbtmcLink&) = delete;
  TUsbtmcLink& operator=(const TUsbtmcLink&) = delete;

  double SecondsPerByte() const override { return 0.0; }
  void Discard() override;

 protected:
  ssize_t ReadSome(char* data, std::size_t size, const TDeadline& deadline) override;
  ssize_t WriteSome(const char* data, std::size_t size, const TDeadline& deadline) override;
  TFdWait Wait(short events, const TDeadline& deadline) override;
  std::string EndOfStreamReason() const override;

 private:
  void HoldTo(const TDeadline& deadline);

  bool kernelDevice_;
  std::uint32_t timeoutMs_ = 0;  // the driver's time-out as last set
};

TLinkOpening OpenUsbtmcLink(const TScpiAddress& where, std::string address);

}  // namespace galvo
