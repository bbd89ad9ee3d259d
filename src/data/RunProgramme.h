#pragma once
// What a run followed, kept with its points: the programme line, the
// potential limits in force and the steps it made. The data file and the
// journal carry it only when there is more than the single step at the
// record's current (a programme or a limit), so every other file stays as
// it always was.

#include <optional>
#include <string>
#include <vector>

#include "core/Real48.h"
#include "data/RunSteps.h"

namespace galvo {

struct TRunProgramme {
  std::string text;  // the programme line; empty: the record's current throughout
  std::optional<Real48> limitAbove;
  std::optional<Real48> limitBelow;
  std::vector<TRunStep> steps;  // in order; empty before a run has made one

  bool Kept() const { return !text.empty() || limitAbove || limitBelow; }
  bool operator==(const TRunProgramme&) const = default;
};

}  // namespace galvo
