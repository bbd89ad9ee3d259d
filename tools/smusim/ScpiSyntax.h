#pragma once
// The grammar of a SCPI program message, without any command's meaning: a
// line splits at the semicolons that are outside quotes and channel lists
// into program units, a unit into its header and its parameters, a header
// into its mnemonics (with their numeric suffixes), the parameters at their
// commas.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace galvo::smusim {

struct TMnemonic {
  std::string word;  // upper case, without the suffix
  int suffix = 0;    // 0: none given
};

struct TProgramUnit {
  std::string header;  // as sent, without the '?'
  std::string params;  // everything after the header's white space, trimmed
  bool query = false;
  bool common = false;  // *XXX
  bool rooted = false;  // began with ':'
};

// The units of one line, in order; empty units (";;", a trailing ';') are
// dropped.
std::vector<std::string> SplitUnits(std::string_view line);

// Nothing when the unit's header is malformed.
std::optional<TProgramUnit> ParseUnit(std::string_view unit);

// The mnemonics of a (non-common) header, nothing when one is empty or holds
// a character a mnemonic cannot.
std::optional<std::vector<TMnemonic>> SplitHeader(std::string_view header);

// The comma-separated parameters, each trimmed; quotes and parentheses keep
// their commas.
std::vector<std::string> SplitParams(std::string_view params);

std::string Upper(std::string_view text);
std::string_view Trim(std::string_view text);

}  // namespace galvo::smusim
