#pragma once
// The checks every command's parameters go through, with the errors the
// manuals give: -109 missing, -108 one too many, -104 the wrong kind, -141 a
// word the command does not know, -222 a number out of its range, -223 more
// numbers than a list takes.

#include <string>
#include <string_view>
#include <vector>

#include "CommandTree.h"

namespace galvo::smusim {

struct TNumberRule {
  double min = 0.0;
  double max = 0.0;
  double def = 0.0;
  bool clamp = false;          // out of range goes to the nearer end instead of failing (the B2900's integration)
  bool allowInfinity = false;  // INFinity (the 2400's arm count)
};

constexpr double kInfinite = -1.0;  // what an INFinity count reads as

// The one parameter of a command, checked against `rule`.
bool NumberParam(TCall& call, const TNumberRule& rule, double& value);
bool BoolParam(TCall& call, bool& value);
bool ChoiceParam(TCall& call, const std::vector<std::string_view>& choices, std::size_t& index);
// A list of numbers, each within +-`limit` (-222 beyond, -104 for one that
// is no number, -109 for none), at most `most` of them (-223 for more).
// `values` is left as it was unless every one is good.
bool NumberListParam(TCall& call, double limit, std::size_t most, std::vector<double>& values);
// For commands without parameters (and queries that take none).
bool NoParams(TCall& call);
// A query's answer: the present value, or MIN/MAX/DEF when asked for.
void NumberQuery(TCall& call, const TNumberRule& rule, double present, bool integer = false);

// A B2900 channel list as the last parameter: removed when it names channel
// 1, -222 when it names any other.
bool StripChannelList(TCall& call);

}  // namespace galvo::smusim
