#pragma once
// What the three links share: one file descriptor, bytes to and from it,
// lines cut from them, and the moment the link is lost for good. Each link
// says how it waits, reads and writes, and what the end of its stream
// means.

#include <sys/types.h>
#include <cstddef>
#include <string>

#include "core/FileDescriptor.h"
#include "drivers/scpi/Deadline.h"
#include "drivers/scpi/FdWait.h"
#include "drivers/scpi/LineBuffer.h"
#include "drivers/scpi/ScpiLink.h"

namespace galvo {

class TStreamLink : public ScpiLink {
 public:
  TStreamLink(const TStreamLink&) = delete;
  TStreamLink& operator=(const TStreamLink&) = delete;

  bool Send(std::string_view line, double timeout) override;
  std::optional<std::string> ReadLine(double timeout) override;
  bool Lost() const override { return !lostReason_.empty(); }
  std::string LostReason() const override { return lostReason_; }
  void Discard() override;
  const std::string& Address() const override { return address_; }

 protected:
  // Takes `fd` (non-blocking unless the link's own hooks say otherwise).
  TStreamLink(std::string address, int fd);

  int Fd() const { return fd_.get(); }
  void MarkLost(std::string reason);

  // The hooks, each one attempt: a count, or -1 with errno set as read(2)
  // and write(2) set it. The default ones are read(2), write(2) and poll().
  virtual ssize_t ReadSome(char* data, std::size_t size, const TDeadline& deadline);
  virtual ssize_t WriteSome(const char* data, std::size_t size, const TDeadline& deadline);
  virtual TFdWait Wait(short events, const TDeadline& deadline);
  // What a read of 0 bytes (the end of the stream) means on this link.
  virtual std::string EndOfStreamReason() const = 0;

  // Reads and drops whatever has arrived already, without waiting.
  void DrainArrived();

 private:
  // One read into the buffer after a wait reported `revents`; false when
  // nothing came (a loss is marked where that is why).
  bool ReadChunk(short revents, const TDeadline& deadline);
  bool WriteAll(const std::string& bytes, const TDeadline& deadline);
  std::optional<std::string> TakeLine();
  void LoseOnError(const char* call, int error);

  std::string address_;
  FileDescriptor fd_;
  TLineBuffer received_;
  std::string lostReason_;
};

}  // namespace galvo
