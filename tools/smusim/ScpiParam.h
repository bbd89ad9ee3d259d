#pragma once
// The parameter forms the instruments' manuals allow: decimal numbers (NR1,
// NR2, NR3, an exponent with no unit), MINimum/MAXimum/DEFault, booleans
// ON/OFF/1/0, enumerated words in their short or long form, strings in
// single or double quotes and channel lists "(@1)".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace galvo::smusim {

// True when `token` is `keyword`'s short form (its capitals) or its long
// form, in any letter case. `keyword` is spelled as the manuals do:
// "MAXimum", "TCOunt".
// A keyword's short form: its capitals (and digits). "MAXimum" -> "MAX".
std::string ShortForm(std::string_view keyword);

bool KeywordMatches(std::string_view token, std::string_view keyword);

// Index into `keywords` of the one that matches, nothing for none.
std::optional<std::size_t> MatchKeyword(std::string_view token, const std::vector<std::string_view>& keywords);

std::optional<double> ParseDecimal(std::string_view token);

enum class NumberWord { None, Minimum, Maximum, Default, Infinity };

struct TNumberToken {
  NumberWord word = NumberWord::None;
  double value = 0.0;  // when word is None
};

// A number or one of MIN/MAX/DEF (and INF where `allowInfinity`); nothing
// when the token is neither.
std::optional<TNumberToken> ParseNumberToken(std::string_view token, bool allowInfinity);

std::optional<bool> ParseBoolean(std::string_view token);

// The text of a quoted string (a doubled quote stands for one), nothing when
// the token is not one.
std::optional<std::string> ParseQuoted(std::string_view token);

// The channels of "(@1)", "(@1,2)", "(@1:2)"; nothing when malformed.
std::optional<std::vector<int>> ParseChannelList(std::string_view token);
bool LooksLikeChannelList(std::string_view token);

}  // namespace galvo::smusim
