#pragma once
// What the simulated source-measure unit is and what hangs on its terminals.

#include <cstdint>
#include <optional>

#include "drivers/sim/CellParameters.h"

namespace galvo::smusim {

enum class Model { K2400, K2450In2400Mode, B2901A, B2902A, B2911A };

struct TSimOptions {
  Model model = Model::K2400;
  std::optional<double> resistorOhms;  // none: the electrochemical cell
  CellParameters cell{};
  std::uint64_t seed = 1;
  double lineFrequency = 50.0;
};

}  // namespace galvo::smusim
