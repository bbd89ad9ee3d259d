#pragma once
// Chronopotentiograms from the diffusion equations, for holding the
// transition analysis against the textbook: couples at a planar electrode in
// semi-infinite linear diffusion (the surface concentrations from the
// semi-integral of each couple's current), Nernstian or Butler-Volmer
// electron transfer, the double layer, the uncompensated resistance and the
// solvent's background, under any programme of constant currents. Only the
// reduced form of each couple is in the solution; a positive current
// oxidises.

#include <vector>

#include "data/DataPoint.h"

namespace galvo::testing {

struct TTextbookCouple {
  double milliMolar = 1;
  double e0 = 0.2;  // V
  double k0 = 0;    // cm/s; 0: reversible (Nernstian)
  double alpha = 0.5;
};

struct TTextbookCell {
  std::vector<TTextbookCouple> couples{TTextbookCouple{}};
  double areaCm2 = 0.0707;
  double diffusionCm2PerS = 1e-5;
  double cdlFarads = 0;
  double ruOhms = 0;
  double restPotential = 0;          // V, at open circuit before the first step
  double backgroundOxidation = 0.9;  // V where the solvent's oxidation passes 1 uA/cm2
  double backgroundReduction = -0.6;
};

// From `from` seconds on, `amperes` (until the next piece).
struct TCurrentPiece {
  double from = 0;
  double amperes = 0;
};

struct TSampling {
  double period = 0.01;  // s; point k at k * period, point 0 at open circuit
  double end = 1;        // s, the last point's time at most
  double noiseRms = 0;   // V, Gaussian
  // Each point the mean of the potential over the period around its time,
  // as an integrating converter paced to the period gives it.
  bool averaged = false;
  unsigned seed = 1;
};

std::vector<TDataPoint> TextbookCurve(const TTextbookCell& cell, const std::vector<TCurrentPiece>& programme,
                                      const TSampling& sampling);

// Sand's tau^1/2 = n F A C (pi D)^1/2 / 2 |i| for one electron.
double SandTau(const TTextbookCell& cell, double milliMolar, double amperes);

}  // namespace galvo::testing
