#include "drivers/smu/SmuReadings.h"

#include <cmath>
#include <cstdlib>

namespace galvo {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::optional<double> Number(std::string_view field) {
  const std::string text(Trim(field));
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::vector<TSmuReading>> ParseReadings(std::string_view reply) {
  std::vector<double> fields;
  reply = Trim(reply);
  if (reply.empty()) return std::nullopt;
  while (true) {
    const auto comma = reply.find(',');
    const auto v = Number(reply.substr(0, comma));
    if (!v) return std::nullopt;
    fields.push_back(*v);
    if (comma == std::string_view::npos) break;
    reply.remove_prefix(comma + 1);
  }
  if (fields.size() % 3 != 0) return std::nullopt;
  std::vector<TSmuReading> readings;
  readings.reserve(fields.size() / 3);
  for (std::size_t i = 0; i < fields.size(); i += 3) {
    const double status = fields[i + 2];
    if (status < 0.0 || status > 4294967295.0 || status != std::floor(status)) return std::nullopt;
    readings.push_back({fields[i], fields[i + 1], static_cast<std::uint32_t>(status)});
  }
  return readings;
}

std::optional<TSmuError> ParseError(std::string_view reply) {
  reply = Trim(reply);
  const auto comma = reply.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string code(Trim(reply.substr(0, comma)));
  char* end = nullptr;
  const long value = std::strtol(code.c_str(), &end, 10);
  if (code.empty() || end != code.c_str() + code.size()) return std::nullopt;
  return TSmuError{static_cast<int>(value), std::string(reply)};
}

}  // namespace galvo
