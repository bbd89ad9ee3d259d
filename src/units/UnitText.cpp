#include "units/UnitText.h"

#include "core/NumberText.h"

namespace galvo {

std::string PrepareValueText(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kValueTextInputLength));
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

std::optional<std::size_t> FindUnit(const TUnitTable& table, std::string_view text) {
  for (std::size_t i = table.entries.size(); i-- > 0;) {
    if (text.find(table.entries[i].suffix) != std::string_view::npos) return i;
  }
  return std::nullopt;
}

std::string RemoveFirst(std::string_view text, std::string_view suffix) {
  std::string out(text);
  const std::size_t at = out.find(suffix);
  if (at != std::string::npos) out.erase(at, suffix.size());
  return out;
}

std::optional<TUnitNumber> ReadUnitNumber(std::string_view text) {
  constexpr DecimalSyntax kSyntax{.leadingSpaces = false, .lonePoint = true, .exponentBound = 4999};
  const std::optional<Extended> typed = ParseDecimal(text, kSyntax);
  if (!typed) return std::nullopt;
  const std::optional<Real48> value = Real48::FromValue(*typed);
  if (!value) return std::nullopt;
  return TUnitNumber{*typed, *value};
}

std::optional<TValueWithUnit> ReadValueWithUnit(std::string_view prepared, const TUnitTable& table) {
  const std::optional<std::size_t> unit = FindUnit(table, prepared);
  if (!unit) return std::nullopt;
  const std::optional<TUnitNumber> number = ReadUnitNumber(RemoveFirst(prepared, table.entries[*unit].suffix));
  if (!number) return std::nullopt;
  return TValueWithUnit{*number, *unit};
}

std::optional<Real48> ToBaseUnits(const Real48& number, const Real48& multiplier) {
  return Real48::FromValue(number.Value() * multiplier.Value());
}

}  // namespace galvo
