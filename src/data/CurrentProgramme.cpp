#include "data/CurrentProgramme.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/NumberText.h"
#include "units/UnitTable.h"
#include "units/UnitText.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

std::string Lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && Blank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !Blank(text[at])) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// An item's words after its kind: the values between the keywords it allows.
class TItemWords {
 public:
  explicit TItemWords(const std::vector<std::string_view>& words) : words_(words) {}

  // The words up to the next keyword of `keywords` (or the end), joined by
  // single spaces; `next` is that keyword, lower case, or empty at the end.
  std::string Value(std::initializer_list<std::string_view> keywords, std::string& next) {
    std::string value;
    next.clear();
    for (; at_ < words_.size(); ++at_) {
      const std::string word = Lower(words_[at_]);
      if (std::find(keywords.begin(), keywords.end(), word) != keywords.end()) {
        next = word;
        ++at_;
        break;
      }
      if (!value.empty()) value += ' ';
      value += words_[at_];
    }
    return value;
  }

 private:
  const std::vector<std::string_view>& words_;
  std::size_t at_ = 1;
};

std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

// A value must fit a record field, like every value text of the record.
bool TooLong(std::string_view value) { return value.size() >= kValueTextInputLength; }

std::optional<Real48> Current(std::string_view value, std::string& problem) {
  if (value.empty()) {
    problem = "a current is missing";
    return std::nullopt;
  }
  const std::optional<Real48> amperes = TooLong(value) ? std::nullopt : ParseCurrent(value);
  if (!amperes) problem = Quoted(value) + " is no current (a number with A, mA, uA, nA or pA)";
  return amperes;
}

// The typed number scaled in extended precision and rounded once: "500 ms"
// is the 0.5 s a typed "0.5 s" is (the multiplier 0.001 is no exact binary
// number; dividing by 1000 is one rounding).
std::optional<Real48> Scaled(const TValueWithUnit& v, const TUnitTable& table) {
  const Extended m = table.entries[v.unit].multiplier.Value();
  return Real48::FromValue(m < 1 ? v.number.typed / std::round(1 / m) : v.number.typed * m);
}

std::optional<Real48> Duration(std::string_view value, std::string& problem) {
  if (value.empty()) {
    problem = "a duration is missing";
    return std::nullopt;
  }
  if (!TooLong(value)) {
    if (const auto v = ReadValueWithUnit(PrepareValueText(value), TimeUnits()); v && v->number.typed > 0) {
      const std::optional<Real48> seconds = Scaled(*v, TimeUnits());
      if (seconds && seconds->Value() > 0) return seconds;
    }
  }
  problem = Quoted(value) + " is no duration (a positive number with s, min, h, ms, us, ns or ps)";
  return std::nullopt;
}

// Scaled as the potential limits are, so "until 200 mV" and a limit of
// "200 mV" are the same volts.
std::optional<Real48> Potential(std::string_view value, std::string& problem) {
  if (value.empty()) {
    problem = "a potential is missing";
    return std::nullopt;
  }
  if (!TooLong(value)) {
    if (const auto v = ReadValueWithUnit(PrepareValueText(value), PotentialUnits()))
      if (const std::optional<Real48> volts = Scaled(*v, PotentialUnits())) return volts;
  }
  problem = Quoted(value) + " is no potential (a number with V, mV or uV)";
  return std::nullopt;
}

std::optional<TProgrammeItem> Rest(TItemWords& words, std::string& problem) {
  std::string next;
  TProgrammeItem item;
  item.kind = StepKind::Rest;
  item.duration = Duration(words.Value({}, next), problem);
  if (!item.duration) return std::nullopt;
  return item;
}

std::optional<TProgrammeItem> Step(TItemWords& words, std::string& problem) {
  std::string next;
  TProgrammeItem item;
  item.currentText = words.Value({"for", "until"}, next);
  const std::optional<Real48> current = Current(item.currentText, problem);
  if (!current) return std::nullopt;
  item.current = item.finalCurrent = *current;
  if (next.empty()) {
    problem = "a step needs \"for DURATION\", \"until POTENTIAL\" or both";
    return std::nullopt;
  }
  while (!next.empty()) {
    const std::string keyword = next;
    const std::string value = words.Value({"for", "until"}, next);
    if (keyword == "for") {
      if (item.duration) {
        problem = "\"for\" is written twice";
        return std::nullopt;
      }
      if (!(item.duration = Duration(value, problem))) return std::nullopt;
    } else {
      if (item.until) {
        problem = "\"until\" is written twice";
        return std::nullopt;
      }
      if (!(item.until = Potential(value, problem))) return std::nullopt;
    }
  }
  if (item.until && item.current.Value() == 0) {
    problem = "a step without current drives the potential nowhere, so \"until\" cannot end it";
    return std::nullopt;
  }
  return item;
}

std::optional<TProgrammeItem> Ramp(TItemWords& words, std::string& problem) {
  std::string next;
  TProgrammeItem item;
  item.kind = StepKind::Ramp;
  item.currentText = words.Value({"to"}, next);
  const std::optional<Real48> first = Current(item.currentText, problem);
  if (!first) return std::nullopt;
  if (next.empty()) {
    problem = "a ramp is written \"ramp CURRENT to CURRENT over DURATION\"";
    return std::nullopt;
  }
  const std::optional<Real48> last = Current(words.Value({"over"}, next), problem);
  if (!last) return std::nullopt;
  if (next.empty()) {
    problem = "a ramp needs \"over DURATION\"";
    return std::nullopt;
  }
  item.current = *first;
  item.finalCurrent = *last;
  if (!(item.duration = Duration(words.Value({}, next), problem))) return std::nullopt;
  return item;
}

std::optional<int> Repeat(TItemWords& words, std::string& problem) {
  std::string next;
  const std::string value = words.Value({}, next);
  const std::optional<std::int32_t> n = ParseInteger(value);
  if (!n || *n < 1 || *n > kProgrammeRepeatMost || value.find('$') != std::string::npos) {
    problem = Quoted(value) + " is no number of times (a whole number from 1 to " +
              std::to_string(kProgrammeRepeatMost) + ")";
    return std::nullopt;
  }
  return *n;
}

}  // namespace

Real48 TCurrentProgramme::LargestCurrent() const {
  Extended largest = 0;
  for (const TProgrammeItem& item : items)
    largest = std::max({largest, std::fabs(item.current.Value()), std::fabs(item.finalCurrent.Value())});
  return *Real48::FromValue(largest);
}

bool TCurrentProgramme::ChangesCurrent() const {
  return std::any_of(items.begin(), items.end(), [&](const TProgrammeItem& item) {
    return !(item.current == items.front().current) || !(item.finalCurrent == item.current);
  });
}

std::string TCurrentProgramme::FirstCurrentText() const {
  for (const TProgrammeItem& item : items)
    if (item.kind != StepKind::Rest) return item.currentText;
  return "0 A";
}

TProgrammeParse ParseProgramme(std::string_view text) {
  TProgrammeParse result;
  text = Trim(text);
  if (text.size() > kProgrammeTextMax) {
    result.problem = "The programme is longer than " + std::to_string(kProgrammeTextMax) + " characters.";
    return result;
  }
  TCurrentProgramme programme;
  programme.text = std::string(text);
  bool repeated = false;
  int number = 0;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find(';', from), text.size());
    const std::string_view item = Trim(text.substr(from, end - from));
    from = end + 1;
    if (item.empty()) continue;
    ++number;
    const auto fail = [&](const std::string& what) {
      result.problem = "Item " + std::to_string(number) + ", \"" + std::string(item) + "\": " + what + ".";
      return result;
    };
    if (repeated) return fail("nothing may follow \"repeat\", which must be the last item");
    // galvotrace.conf keeps the line as it is: no comment sign, no control
    // character, nothing beyond plain ASCII.
    if (std::any_of(item.begin(), item.end(), [](char c) {
          const auto u = static_cast<unsigned char>(c);
          return c == '#' || (u < 0x20 && c != '\t') || u >= 0x7F;
        }))
      return fail("only plain letters, digits and signs are understood");
    const std::vector<std::string_view> words = Words(item);
    TItemWords rest(words);
    const std::string kind = Lower(words.front());
    std::string problem;
    std::optional<TProgrammeItem> parsed;
    if (kind == "rest") {
      parsed = Rest(rest, problem);
    } else if (kind == "step") {
      parsed = Step(rest, problem);
    } else if (kind == "ramp") {
      parsed = Ramp(rest, problem);
    } else if (kind == "repeat") {
      if (programme.items.empty()) return fail("there is nothing before it to repeat");
      const std::optional<int> n = Repeat(rest, problem);
      if (!n) return fail(problem);
      programme.repeat = *n;
      repeated = true;
      continue;
    } else {
      return fail(Quoted(words.front()) + " is no item; an item begins with rest, step, ramp or repeat");
    }
    if (!parsed) return fail(problem);
    programme.items.push_back(std::move(*parsed));
  }
  result.programme = std::move(programme);
  return result;
}

}  // namespace galvo
