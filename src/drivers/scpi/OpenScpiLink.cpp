#include <utility>

#include "drivers/scpi/ScpiLink.h"
#include "drivers/scpi/SerialLink.h"
#include "drivers/scpi/TcpLink.h"
#include "drivers/scpi/UsbtmcLink.h"

namespace galvo {

TLinkOpening OpenScpiLink(std::string_view address, double timeout) {
  std::string problem;
  const std::optional<TScpiAddress> where = ParseScpiAddress(address, problem);
  if (!where) return {nullptr, std::move(problem)};
  switch (where->kind) {
    case LinkKind::Tcp: return OpenTcpLink(*where, std::string(address), timeout);
    case LinkKind::Serial: return OpenSerialLink(*where, std::string(address));
    case LinkKind::Usbtmc: return OpenUsbtmcLink(*where, std::string(address));
  }
  return {nullptr, "The link address \"" + std::string(address) + "\" is of no known kind."};
}

}  // namespace galvo
