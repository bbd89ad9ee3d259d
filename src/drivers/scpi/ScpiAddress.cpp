// The three forms of a link address, and a message that shows them for
// anything else.

#include <charconv>
#include <string>

#include "drivers/scpi/ScpiLink.h"
#include "drivers/scpi/SerialRates.h"

namespace galvo {

namespace {

constexpr std::string_view kForms = "tcp:HOST[:PORT], serial:DEVICE[:BAUD] or usbtmc:DEVICE";

std::optional<TScpiAddress> Refuse(std::string_view text, const std::string& why, std::string& problem) {
  problem = "The link address \"" + std::string(text) + "\" " + why + " (write " + std::string(kForms) + ").";
  return std::nullopt;
}

bool AllDigits(std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == text.npos; }

std::optional<unsigned long> Number(std::string_view digits) {
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (!AllDigits(digits) || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// "HOST", "HOST:PORT", "[IPV6]" or "[IPV6]:PORT" into host and port; the
// reason it is none of them otherwise.
std::string SplitHostPort(std::string_view rest, TScpiAddress& address) {
  std::string_view port;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == rest.npos) return "has no ']' after its IPv6 address";
    address.host = std::string(rest.substr(1, close - 1));
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty() && after.front() != ':') return "has something other than :PORT after ']'";
    if (!after.empty()) port = after.substr(1);
    if (!after.empty() && port.empty()) return "has no port number after the ':'";
  } else {
    const std::size_t colon = rest.find(':');
    if (colon != rest.npos && rest.find(':', colon + 1) != rest.npos)
      return "has more than one ':' after its host (an IPv6 address goes in brackets: tcp:[::1]:5025)";
    address.host = std::string(rest.substr(0, colon));
    if (colon != rest.npos) port = rest.substr(colon + 1);
    if (colon != rest.npos && port.empty()) return "has no port number after the ':'";
  }
  if (address.host.empty()) return "names no host";
  if (port.empty()) return {};
  const std::optional<unsigned long> value = Number(port);
  if (!value || *value < 1 || *value > 65535) return "has the port \"" + std::string(port) + "\", not 1 to 65535";
  address.port = static_cast<std::uint16_t>(*value);
  return {};
}

// "DEVICE" or "DEVICE:BAUD". Device names may hold ':' themselves (the
// stable names under /dev/serial/by-path do), so only digits after the last
// one are a rate.
std::string SplitDeviceBaud(std::string_view rest, TScpiAddress& address) {
  const std::size_t colon = rest.rfind(':');
  std::string_view device = rest;
  if (colon != rest.npos && AllDigits(rest.substr(colon + 1))) {
    device = rest.substr(0, colon);
    const std::optional<unsigned long> baud = Number(rest.substr(colon + 1));
    if (!baud || *baud > 230400 || !TermiosSpeed(static_cast<unsigned>(*baud)))
      return "asks for " + std::string(rest.substr(colon + 1)) + " baud, not a standard rate (" + SerialRateList() +
             ")";
    address.baud = static_cast<unsigned>(*baud);
  }
  if (device.empty()) return "names no device";
  address.device = std::string(device);
  return {};
}

}  // namespace

std::optional<TScpiAddress> ParseScpiAddress(std::string_view text, std::string& problem) {
  const std::size_t colon = text.find(':');
  const std::string_view scheme = text.substr(0, colon);
  const std::string_view rest = colon == text.npos ? std::string_view() : text.substr(colon + 1);
  TScpiAddress address;
  std::string why;
  if (colon != text.npos && scheme == "tcp") {
    address.kind = LinkKind::Tcp;
    why = SplitHostPort(rest, address);
  } else if (colon != text.npos && scheme == "serial") {
    address.kind = LinkKind::Serial;
    why = SplitDeviceBaud(rest, address);
  } else if (colon != text.npos && scheme == "usbtmc") {
    address.kind = LinkKind::Usbtmc;
    address.device = std::string(rest);
    if (rest.empty()) why = "names no device";
  } else {
    why = text.empty() ? "is empty" : "is of no known kind";
  }
  if (!why.empty()) return Refuse(text, why, problem);
  problem.clear();
  return address;
}

}  // namespace galvo
