#include "ScpiParam.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "ScpiSyntax.h"

namespace galvo::smusim {
std::string ShortForm(std::string_view keyword) {
  std::string shortForm;
  for (char c : keyword) {
    if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))) {
      shortForm.push_back(c);
    }
  }
  return shortForm;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool KeywordMatches(std::string_view token, std::string_view keyword) {
  const std::string upper = Upper(token);
  return upper == Upper(keyword) || upper == ShortForm(keyword);
}

std::optional<std::size_t> MatchKeyword(std::string_view token, const std::vector<std::string_view>& keywords) {
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    if (KeywordMatches(token, keywords[i])) return i;
  }
  return std::nullopt;
}

std::optional<double> ParseDecimal(std::string_view token) {
  // The grammar first (from_chars would take "1e" or "inf"), then the value.
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < token.size() && IsDigit(token[i])) ++i, ++mantissaDigits;
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && IsDigit(token[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < token.size() && IsDigit(token[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != token.size()) return std::nullopt;
  std::string text(token.front() == '+' ? token.substr(1) : token);
  double value = 0.0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<TNumberToken> ParseNumberToken(std::string_view token, bool allowInfinity) {
  if (const auto value = ParseDecimal(token)) return TNumberToken{NumberWord::None, *value};
  if (KeywordMatches(token, "MINimum")) return TNumberToken{NumberWord::Minimum, 0.0};
  if (KeywordMatches(token, "MAXimum")) return TNumberToken{NumberWord::Maximum, 0.0};
  if (KeywordMatches(token, "DEFault")) return TNumberToken{NumberWord::Default, 0.0};
  if (allowInfinity && KeywordMatches(token, "INFinity")) return TNumberToken{NumberWord::Infinity, 0.0};
  return std::nullopt;
}

std::optional<bool> ParseBoolean(std::string_view token) {
  if (KeywordMatches(token, "ON")) return true;
  if (KeywordMatches(token, "OFF")) return false;
  if (const auto value = ParseDecimal(token)) {
    // IEEE 488.2: a number rounds; non-zero is true.
    return std::lround(*value) != 0;
  }
  return std::nullopt;
}

std::optional<std::string> ParseQuoted(std::string_view token) {
  if (token.size() < 2) return std::nullopt;
  const char quote = token.front();
  if ((quote != '"' && quote != '\'') || token.back() != quote) return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    if (token[i] == quote) {
      if (i + 2 < token.size() && token[i + 1] == quote) {
        text.push_back(quote);
        ++i;
        continue;
      }
      return std::nullopt;
    }
    text.push_back(token[i]);
  }
  return text;
}

bool LooksLikeChannelList(std::string_view token) { return token.size() >= 2 && token.front() == '('; }

std::optional<std::vector<int>> ParseChannelList(std::string_view token) {
  token = Trim(token);
  if (token.size() < 4 || token.substr(0, 2) != "(@" || token.back() != ')') return std::nullopt;
  std::vector<int> channels;
  for (const std::string& part : SplitParams(token.substr(2, token.size() - 3))) {
    const std::size_t colon = part.find(':');
    const auto first = ParseDecimal(part.substr(0, colon));
    const auto last = colon == std::string::npos ? first : ParseDecimal(std::string_view(part).substr(colon + 1));
    if (!first || !last || *first < 1 || *last < *first || *last > 99) return std::nullopt;
    for (int c = static_cast<int>(*first); c <= static_cast<int>(*last); ++c) channels.push_back(c);
  }
  if (channels.empty()) return std::nullopt;
  return channels;
}

}  // namespace galvo::smusim
