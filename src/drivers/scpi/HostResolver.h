#pragma once
// Host names to socket addresses within a time-out. getaddrinfo() cannot be
// told to give up, and a name server that does not answer holds it for many
// seconds, so a name (not a numeric address) is looked up on a thread of
// its own that the caller stops waiting for at the deadline.

#include <sys/socket.h>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/scpi/Deadline.h"

namespace galvo {

struct TSocketAddress {
  int family = AF_UNSPEC;
  sockaddr_storage address{};
  socklen_t length = 0;
};

struct TResolved {
  std::vector<TSocketAddress> addresses;  // in getaddrinfo()'s order
  std::string problem;                    // when there are none
};

TResolved ResolveHost(const std::string& host, std::uint16_t port, const TDeadline& deadline);

}  // namespace galvo
