#pragma once
// The cell as the galvanostat sees it: the current charges the double layer
// and drives Butler-Volmer charge transfer of the couple (and the background
// reaction); the couple's surface concentrations follow from diffusion. The
// measured potential is the electrode potential plus the drop i Ru.
//
// The state advances lazily, only when the cell is read, in implicit steps
// that start short after every change of current (10 us) and grow while the
// potential moves little, up to 20 ms while current flows (1 s at open
// circuit). A reading between two steps is interpolated, so the potential is
// smooth at any sampling moment.

#include <vector>

#include "drivers/sim/CellParameters.h"
#include "drivers/sim/DiffusionLayer.h"
#include "drivers/sim/SimLoad.h"

namespace galvo {

class ElectrochemicalCell final : public SimLoad {
 public:
  // A fresh cell at rest from startSeconds on.
  ElectrochemicalCell(const CellParameters& parameters, double startSeconds);

  void SetCurrent(double seconds, double amperes) override;
  double Voltage(double seconds) override;

 private:
  struct State {
    double potential = 0.0;       // of the working electrode, V
    std::vector<double> reduced;  // concentration of R by node, mol cm-3
  };

  void CatchUp(double seconds);
  void Restart();
  void Step(const State& from, double dt, State& to);
  double SolvePotential(double previous, double dt, double freeSurface, double fallPerFlux) const;
  // Net current at potential e for the step: charging + faradaic + background - applied.
  double Balance(double e, double previous, double dt, double freeSurface, double fallPerFlux, double* slope) const;
  double Flux(double e, double freeSurface, double fallPerFlux, double* slope) const;

  CellParameters p_;
  double f_;            // F / RT, 1/V
  double bulkReduced_;  // R in the bulk, mol cm-3
  DiffusionLayer layer_;
  State now_, next_;
  double tNow_, tNext_;
  double dt_ = 0.0;
  double amperes_ = 0.0;
};

}  // namespace galvo
