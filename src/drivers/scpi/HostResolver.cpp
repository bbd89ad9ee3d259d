#include "drivers/scpi/HostResolver.h"

#include <netdb.h>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace galvo {

namespace {

struct TLookup {
  int status = 0;
  TResolved resolved;
};

TLookup Lookup(const std::string& host, std::uint16_t port, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = flags | AI_NUMERICSERV;
  addrinfo* list = nullptr;
  TLookup lookup;
  lookup.status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
  if (lookup.status != 0) {
    lookup.resolved.problem = "Cannot find the host " + host + ": " + ::gai_strerror(lookup.status) + ".";
    return lookup;
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(list, &::freeaddrinfo);
  for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    TSocketAddress entry;
    entry.family = a->ai_family;
    entry.length = a->ai_addrlen;
    std::memcpy(&entry.address, a->ai_addr, a->ai_addrlen);
    lookup.resolved.addresses.push_back(entry);
  }
  if (lookup.resolved.addresses.empty()) lookup.resolved.problem = "The host " + host + " has no usable address.";
  return lookup;
}

// What the looking-up thread and the caller share; the thread holds it too,
// so a caller that has stopped waiting leaves it nothing dangling.
struct TSharedLookup {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  TLookup lookup;
};

TResolved LookUpName(const std::string& host, std::uint16_t port, const TDeadline& deadline) {
  auto shared = std::make_shared<TSharedLookup>();
  std::thread worker;
  try {
    worker = std::thread([shared, host, port] {
      TLookup lookup = Lookup(host, port, 0);
      const std::lock_guard<std::mutex> lock(shared->mutex);
      shared->lookup = std::move(lookup);
      shared->done = true;
      shared->finished.notify_all();
    });
  } catch (const std::system_error& e) {
    // Without its own thread the look-up could outlast the time-out.
    return {{}, "Cannot look up the host name " + host + ": " + e.what() + "."};
  }
  std::unique_lock<std::mutex> lock(shared->mutex);
  if (shared->finished.wait_until(lock, deadline.When(), [&] { return shared->done; })) {
    lock.unlock();
    worker.join();
    return std::move(shared->lookup.resolved);
  }
  lock.unlock();
  // The thread owns its share of the state and ends when getaddrinfo()
  // does; nothing of the caller is left for it to touch.
  worker.detach();
  return {{}, "No answer for the host name " + host + " within the time-out."};
}

}  // namespace

TResolved ResolveHost(const std::string& host, std::uint16_t port, const TDeadline& deadline) {
  // A numeric address needs no name server and never blocks.
  TLookup numeric = Lookup(host, port, AI_NUMERICHOST);
  if (numeric.status != EAI_NONAME) return std::move(numeric.resolved);
  return LookUpName(host, port, deadline);
}

}  // namespace galvo
