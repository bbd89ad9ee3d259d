#pragma once
// The cell constants Sand's equation needs to turn a transition time into a
// concentration: electrons per molecule, electrode area, diffusion
// coefficient. Kept in galvotrace.conf (cell_n, cell_area_cm2,
// cell_diffusion_cm2_s), never in galvtrac.ini.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conf/ProgramConf.h"

namespace galvo {

struct TCellConstants {
  int electrons = 1;
  double areaCm2 = 0.0707;
  double diffusionCm2PerS = 1e-5;
  friend bool operator==(const TCellConstants&, const TCellConstants&) = default;
};

inline constexpr std::string_view kCellElectronsKey = "cell_n";
inline constexpr std::string_view kCellAreaKey = "cell_area_cm2";
inline constexpr std::string_view kCellDiffusionKey = "cell_diffusion_cm2_s";
inline constexpr int kMostElectrons = 10;

// The readers of the typed and the stored texts: n a whole number from 1 to
// 10, the others positive finite numbers ("0.0707", "1e-5").
std::optional<int> ParseCellElectrons(std::string_view text);
std::optional<double> ParsePositiveNumber(std::string_view text);

struct TCellConstantsRead {
  std::optional<TCellConstants> constants;  // only when all three keys hold good values
  std::vector<std::string> messages;        // a bad value, with file and line
};

// The constants of a conf; a key with a bad value is told and ignored, and
// without all three there are none.
TCellConstantsRead ReadCellConstants(const TProgramConf& conf);
void SetCellConstants(TProgramConf& conf, const TCellConstants& constants);

// "n = 1, A = 0.0707 cm2, D = 1e-05 cm2/s"
std::string CellConstantsText(const TCellConstants& constants);

}  // namespace galvo
