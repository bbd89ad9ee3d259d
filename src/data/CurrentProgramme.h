#pragma once
// The current programme of a run (Options > Current programme...): what the
// galvanostat sources from point to point instead of one constant current.
// One line of items separated by ';':
//
//   rest DURATION                          no current; the open-circuit potential
//   step CURRENT for DURATION              a constant current for a time,
//   step CURRENT until POTENTIAL           until the potential passes a value in
//   step CURRENT for DURATION until POTENTIAL   the step's direction, or both
//   ramp CURRENT to CURRENT over DURATION  a staircase at the sampling period
//   repeat N                               last only: everything before runs N times
//
// Values carry the units of the record's texts ("-8 uA", "500 ms", "200 mV");
// keywords match without regard to case. An empty line is no programme: the
// run is the single step at the record's current.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Real48.h"

namespace galvo {

// A line longer than this is refused rather than cut.
inline constexpr std::size_t kProgrammeTextMax = 1000;
inline constexpr int kProgrammeRepeatMost = 16001;

enum class StepKind : std::uint8_t { Rest = 0, Step = 1, Ramp = 2 };

struct TProgrammeItem {
  StepKind kind = StepKind::Step;
  Real48 current;                  // amperes: the step's, a ramp's first; 0 for a rest
  Real48 finalCurrent;             // a ramp's last; otherwise the same as current
  std::optional<Real48> duration;  // seconds
  std::optional<Real48> until;     // volts
  std::string currentText;         // the first current as typed ("-8 uA"); empty for a rest
};

struct TCurrentProgramme {
  std::string text;  // the line as typed, trimmed
  std::vector<TProgrammeItem> items;
  int repeat = 1;  // times the items run in all

  bool empty() const { return items.empty(); }
  // The largest magnitude of any current the programme sources, amperes.
  Real48 LargestCurrent() const;
  // Whether the current changes between points: items of other currents, or a ramp.
  bool ChangesCurrent() const;
  // The current text of the first item that sources one, "0 A" when none does.
  std::string FirstCurrentText() const;
  bool operator==(const TCurrentProgramme& other) const { return text == other.text; }
};

struct TProgrammeParse {
  std::optional<TCurrentProgramme> programme;
  std::string problem;  // the item named and what is wrong; empty when parsed
};

TProgrammeParse ParseProgramme(std::string_view text);

}  // namespace galvo
