#pragma once
// The electrochemical cell behind the simulated terminals: one redox couple
// O + e- = R (only R in the bulk) at a planar working electrode, with the
// double layer, the uncompensated resistance and, optionally, a background
// reaction (the solvent) that takes the current once the couple is used up.
// Units are those of electrochemistry: cm, s, mol cm-3, A, V, F.

namespace galvo {

struct CellParameters {
  double ru = 50.0;               // uncompensated resistance, ohm
  double cdl = 20e-6;             // double-layer capacitance, F cm-2
  double area = 0.0707;           // electrode area, cm2
  double concentration = 0.4e-6;  // bulk concentration of the couple, mol cm-3 (0.4 mM)
  double diffusion = 1e-5;        // diffusion coefficient of O and R, cm2 s-1
  double k0 = 0.01;               // standard rate constant, cm s-1
  double alpha = 0.5;             // transfer coefficient
  double e0 = 0.2;                // formal potential, V
  double rest = 0.0;              // rest potential of the fresh cell, V (sets the trace of O)
  bool background = true;
  double backgroundOxidation = 0.7;   // where the solvent's oxidation passes 1 uA cm-2, V
  double backgroundReduction = -0.7;  // where its reduction passes 1 uA cm-2, V
  double temperature = 298.15;        // K
  double compliance = 10.0;           // the galvanostat's largest output voltage, V
};

}  // namespace galvo
