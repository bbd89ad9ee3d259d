#include "ParamRules.h"

#include <cmath>

#include "ReadingText.h"
#include "ScpiParam.h"

namespace galvo::smusim {
namespace {

bool OneParam(TCall& call) {
  if (call.params.empty() || call.params.front().empty()) {
    call.Fail(-109);
    return false;
  }
  if (call.params.size() > 1) {
    call.Fail(-108);
    return false;
  }
  return true;
}

}  // namespace

bool NumberParam(TCall& call, const TNumberRule& rule, double& value) {
  if (!OneParam(call)) return false;
  const auto token = ParseNumberToken(call.params.front(), rule.allowInfinity);
  if (!token) {
    call.Fail(-104);
    return false;
  }
  switch (token->word) {
    case NumberWord::Minimum: value = rule.min; return true;
    case NumberWord::Maximum: value = rule.max; return true;
    case NumberWord::Default: value = rule.def; return true;
    case NumberWord::Infinity: value = kInfinite; return true;
    case NumberWord::None: break;
  }
  value = token->value;
  if (value >= rule.min && value <= rule.max) return true;
  if (rule.clamp) {
    value = value < rule.min ? rule.min : rule.max;
    return true;
  }
  call.Fail(-222);
  return false;
}

bool BoolParam(TCall& call, bool& value) {
  if (!OneParam(call)) return false;
  const auto parsed = ParseBoolean(call.params.front());
  if (!parsed) {
    call.Fail(-104);
    return false;
  }
  value = *parsed;
  return true;
}

bool ChoiceParam(TCall& call, const std::vector<std::string_view>& choices, std::size_t& index) {
  if (!OneParam(call)) return false;
  const auto found = MatchKeyword(call.params.front(), choices);
  if (!found) {
    call.Fail(-141);
    return false;
  }
  index = *found;
  return true;
}

bool NumberListParam(TCall& call, double limit, std::size_t most, std::vector<double>& values) {
  if (call.params.empty() || call.params.front().empty()) {
    call.Fail(-109);
    return false;
  }
  if (call.params.size() > most) {
    call.Fail(-223);
    return false;
  }
  std::vector<double> list;
  list.reserve(call.params.size());
  for (const std::string& param : call.params) {
    const auto token = ParseNumberToken(param, false);
    if (!token || token->word != NumberWord::None) {
      call.Fail(-104);
      return false;
    }
    if (std::fabs(token->value) > limit) {
      call.Fail(-222);
      return false;
    }
    list.push_back(token->value);
  }
  values = std::move(list);
  return true;
}

bool NoParams(TCall& call) {
  if (!call.params.empty()) {
    call.Fail(-108);
    return false;
  }
  return true;
}

void NumberQuery(TCall& call, const TNumberRule& rule, double present, bool integer) {
  const auto text = [integer](double value) { return integer ? Nr1(std::lround(value)) : Nr3(value); };
  if (call.params.empty()) {
    call.Reply(text(present));
    return;
  }
  if (call.params.size() > 1) {
    call.Fail(-108);
    return;
  }
  const auto token = ParseNumberToken(call.params.front(), false);
  if (!token || token->word == NumberWord::None) {
    call.Fail(-104);
    return;
  }
  call.Reply(text(token->word == NumberWord::Minimum   ? rule.min
                  : token->word == NumberWord::Maximum ? rule.max
                                                       : rule.def));
}

bool StripChannelList(TCall& call) {
  if (call.params.empty() || !LooksLikeChannelList(call.params.back())) return true;
  const auto channels = ParseChannelList(call.params.back());
  if (!channels) {
    call.Fail(-104);
    return false;
  }
  for (int channel : *channels) {
    if (channel != 1) {
      call.Fail(-222);
      return false;
    }
  }
  call.params.pop_back();
  return true;
}

}  // namespace galvo::smusim
