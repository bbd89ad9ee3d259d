#include "ScpiSyntax.h"

#include <cctype>

namespace galvo::smusim {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits at `separator` where it is neither inside a quoted string nor inside
// parentheses (a channel list).
std::vector<std::string> SplitOutside(std::string_view text, char separator, bool keepEmpty) {
  std::vector<std::string> parts;
  std::string current;
  char quote = 0;
  int depth = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (c == separator && depth == 0) {
      const std::string_view trimmed = Trim(current);
      if (keepEmpty || !trimmed.empty()) parts.emplace_back(trimmed);
      current.clear();
      continue;
    }
    current.push_back(c);
  }
  const std::string_view trimmed = Trim(current);
  if (keepEmpty || !trimmed.empty()) parts.emplace_back(trimmed);
  return parts;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::vector<std::string> SplitUnits(std::string_view line) { return SplitOutside(line, ';', false); }

std::vector<std::string> SplitParams(std::string_view params) {
  if (Trim(params).empty()) return {};
  return SplitOutside(params, ',', true);
}

std::optional<TProgramUnit> ParseUnit(std::string_view unit) {
  unit = Trim(unit);
  std::size_t end = 0;
  while (end < unit.size() && !IsSpace(unit[end])) ++end;
  std::string_view header = unit.substr(0, end);
  TProgramUnit parsed;
  parsed.params = std::string(Trim(unit.substr(end)));
  if (!header.empty() && header.back() == '?') {
    parsed.query = true;
    header.remove_suffix(1);
  }
  if (header.empty()) return std::nullopt;
  if (header.front() == '*') {
    parsed.common = true;
    if (header.size() < 2) return std::nullopt;
  } else if (header.front() == ':') {
    parsed.rooted = true;
    header.remove_prefix(1);
  }
  parsed.header = std::string(header);
  return parsed;
}

std::optional<std::vector<TMnemonic>> SplitHeader(std::string_view header) {
  std::vector<TMnemonic> mnemonics;
  std::size_t start = 0;
  while (start <= header.size()) {
    std::size_t colon = header.find(':', start);
    if (colon == std::string_view::npos) colon = header.size();
    const std::string_view word = header.substr(start, colon - start);
    if (word.empty() || !std::isalpha(static_cast<unsigned char>(word.front()))) return std::nullopt;
    std::size_t digits = word.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(word[digits - 1]))) --digits;
    TMnemonic mnemonic;
    for (std::size_t i = 0; i < digits; ++i) {
      const unsigned char c = static_cast<unsigned char>(word[i]);
      if (!std::isalnum(c) && c != '_') return std::nullopt;
      mnemonic.word.push_back(static_cast<char>(std::toupper(c)));
    }
    if (digits < word.size()) {
      const std::string_view number = word.substr(digits);
      if (number.size() > 6) return std::nullopt;
      mnemonic.suffix = std::stoi(std::string(number));
      if (mnemonic.suffix == 0) mnemonic.suffix = -1;  // "0" is a suffix, and never a valid one
    }
    mnemonics.push_back(std::move(mnemonic));
    start = colon + 1;
    if (colon == header.size()) break;
  }
  return mnemonics;
}

}  // namespace galvo::smusim
