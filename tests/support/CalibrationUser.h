#pragma once
// A user calibrating the simulated instrument through the program's own
// dialogs, as the README tells it: the program on the headless host with the
// simulator on its virtual clock, started in a scratch directory of its own
// (made current, so "vorn.cal" lands there), where the simulator's settings
// file, owner names and voltmeter live too. No test framework here: the
// benchmarks use it as well.

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/CommandIds.h"
#include "support/StateAccess.h"

namespace galvo::testing {

// The 10 kOhm reference resistor, with the simulator's default errors,
// noise and seed.
inline std::string ResistorSettings(double ohms = 10000.0) {
  std::ostringstream text;
  text << "load = resistor\nresistor = " << ohms << "\n";
  return text.str();
}

class TSimulatedProgram {
 public:
  // `seed` is the instrument's own (a "seed" line in the settings replaces it).
  explicit TSimulatedProgram(const std::string& settings, double conversionSeconds = 10e-6, std::uint64_t seed = 1,
                             ClockKind clock = ClockKind::Virtual)
      : conversionSeconds_(conversionSeconds), seed_(seed), clock_(clock) {
    std::string pattern = (std::filesystem::temp_directory_path() / "galvo-cal-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) directory = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    WriteSettings(settings);
    Start();
  }
  ~TSimulatedProgram() {
    app.reset();
    host.reset();
    sim.reset();
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(directory, ec);
  }
  TSimulatedProgram(const TSimulatedProgram&) = delete;
  TSimulatedProgram& operator=(const TSimulatedProgram&) = delete;

  // The program ends and starts again in the same directory, on the same
  // instrument settings: what it reads at start-up ("vorn.cal") counts.
  void Restart() {
    app.reset();
    host.reset();
    sim.reset();
    Start();
  }

  void WriteSettings(const std::string& text) const {
    std::ofstream(directory / "simulator.conf", std::ios::binary | std::ios::trunc) << text;
  }
  // The voltmeter's line without its unit: what the user types into the
  // real potential field, in millivolts.
  std::string VoltmeterMillivolts() const {
    std::ifstream in(directory / "owners" / "voltmeter");
    std::string number;
    in >> number;
    return number;
  }
  TMainWindow& window() { return app->mainWindow(); }

  std::filesystem::path directory;
  std::unique_ptr<SimulatedInstrument> sim;
  std::unique_ptr<HeadlessWindowHost> host;
  std::unique_ptr<TMeasurementApp> app;

 private:
  void Start() {
    SimulatedInstrumentOptions options;
    options.clock = clock_;
    options.conversionSeconds = conversionSeconds_;
    options.seed = seed_;
    options.settingsFile = directory / "simulator.conf";
    options.ownerDirectory = directory / "owners";
    sim = MakeSimulatedInstrument(options);
    host = std::make_unique<HeadlessWindowHost>(1000, 700);
    app = std::make_unique<TMeasurementApp>(*host, sim->Parts());
    host->Show();
    app->Start();
    host->PumpPaint();
  }

  double conversionSeconds_;
  std::uint64_t seed_;
  ClockKind clock_;
  std::filesystem::path previous_;
};

// Setup > Potential calibration on the 10 kOhm resistor: for each ADC range,
// Execute with "Zero", then "Range" with the voltmeter's reading typed over
// the expected potential (or the expected potential kept), Execute; then
// OK, answering the save question with `save`. False when the dialog did
// not open or a step did not go as a user expects.
inline bool CalibratePotential(TSimulatedProgram& p, const std::vector<int>& ranges, bool typeVoltmeter,
                               bool save = true) {
  bool ok = true;
  p.host->ScriptDialog("CALIBR_POTENTIAL", [&](HeadlessDialog& d) {
    for (int r : ranges) {
      ok = ok && d.Select(104, r) && d.Press(101) && d.Press(110);
      ok = ok && d.Press(102);
      if (typeVoltmeter) ok = ok && d.Type(103, p.VoltmeterMillivolts());
      ok = ok && d.Press(110);
    }
    d.AnswerNextMessageBox(save ? mb::kIdYes : mb::kIdNo);
    ok = ok && d.Press(1) && d.Ended() && d.MessageBoxes().size() == 1;
  });
  const std::size_t runs = p.host->DialogLog().size();
  p.host->SendCommand(cmd::kPotentialCalibration);
  return ok && p.host->DialogLog().size() == runs + 1;
}

// Setup > Current calibration: for each current range the resistor the
// dialog suggests is connected (the simulator's settings file rewritten
// while the dialog is open), "Full calibration" chosen and Execute pressed
// `passes` times; then OK and Yes. The 10 kOhm resistor is connected again
// at the end.
inline bool CalibrateCurrent(TSimulatedProgram& p, const std::vector<int>& ranges, int passes = 1) {
  bool ok = true;
  p.host->ScriptDialog("CALIBR_CURRENT", [&](HeadlessDialog& d) {
    for (int c : ranges) {
      ok = ok && d.Select(104, c) && d.Press(102);
      p.WriteSettings(ResistorSettings(1.0 / p.sim->VornRangeFullScale(static_cast<std::uint8_t>(c))));
      for (int i = 0; i < passes; ++i) ok = ok && d.Press(110);
    }
    d.AnswerNextMessageBox(mb::kIdYes);
    ok = ok && d.Press(1) && d.Ended() && d.MessageBoxes().size() == 1;
  });
  const std::size_t runs = p.host->DialogLog().size();
  p.host->SendCommand(cmd::kCurrentCalibration);
  p.WriteSettings(ResistorSettings());
  return ok && p.host->DialogLog().size() == runs + 1;
}

// One run on the resistor and what it read.
struct TResistorRun {
  double amperes = 0;  // the current of the record
  double mean = 0;     // mean potential of the run's points after the first, volts
  std::size_t points = 0;
  double conversions = 0;  // conversions averaged into all the points together
  int adcRange = -1;       // the ranges the run used
  int currentRange = -1;
};

// A run of `seconds` (10 ms period) at `current` with the potential axis
// -axis ... axis, which picks the ADC range for twice the axis.
inline TResistorRun RunOnResistor(TSimulatedProgram& p, const char* current, const char* axisMin, const char* axisMax,
                                  const char* seconds = "1 s") {
  TMainWindow& w = p.window();
  CurrentOf(w).record.current.Set(current);
  CurrentOf(w).record.potentialMin.Set(axisMin);
  CurrentOf(w).record.potentialMax.Set(axisMax);
  CurrentOf(w).record.timeMin.Set("0");
  CurrentOf(w).record.timeMax.Set(seconds);
  CurrentOf(w).record.period = *Real48::FromValue(0.01L);
  w.StoreRecordInMethod();
  CurrentOf(w).DeriveValues();
  if (FilesOf(w).modified) p.host->AnswerNextMessageBox(mb::kIdNo);
  p.host->SendCommand(cmd::kRun);

  TResistorRun run;
  run.amperes = static_cast<double>(CurrentOf(w).currentValue.Value());
  // The point at 0 s is one conversion, the others a period's worth each;
  // the mean is taken over those.
  long double sum = 0;
  for (std::size_t i = 1; i < PointsOf(w).size(); ++i) sum += PointsOf(w)[i].potential.Value();
  run.points = PointsOf(w).size();
  run.mean = run.points > 1 ? static_cast<double>(sum / static_cast<long double>(run.points - 1)) : NAN;
  run.conversions = static_cast<double>(CurrentOf(w).timeScale.maximum.Value()) / p.sim->clock().conversionSeconds();
  run.adcRange = p.sim->AdcGetRange();
  run.currentRange = p.sim->VornGetRange();
  return run;
}

// How far a resistor run after both calibrations may be expected to miss
// R x I, as one standard deviation, from the two limits that no calibration
// removes. With noise s per conversion and s1 = s / sqrt(2000) per
// calibration series, to first order:
// - the run's own mean: s / sqrt(conversions);
// - the potential entries of the run's ADC range, offset measured at 0 V
//   and gain at Pc = 0.8 x min(full scale, 2 V): at P the reading is off by
//   s1 sqrt((1 - P/Pc)^2 + (P/Pc)^2);
// - the current entries, measured on the 2 V range through a resistor that
//   carries 1 V at full scale: the zero reading (its own series and the 2 V
//   range's offset, s1 sqrt 2) weighs (1 - x), the full-scale one (its own
//   series and the 2 V range's reading at 1 V) weighs x, where x is the
//   run's fraction of full scale; across the 10 kOhm resistor they count
//   Vfs = 10 kOhm x full-scale current per unit of x;
// - the DAC's 16-bit steps, uniform, 1/sqrt(12) of a step: 5 V / 65536 on
//   the run's +-2.5 V output, 2.5 V / 65536 on the current calibration's
//   +-1.25 V output at zero and at full scale, each times Vfs.
struct TResidualSigma {
  double averaging = 0;  // volts
  double dacSteps = 0;   // volts
  double Total() const { return std::hypot(averaging, dacSteps); }
};

inline TResidualSigma ExpectedResidualSigma(SimulatedInstrument& sim, const TResistorRun& run, double ohms = 10000.0) {
  const double s = sim.settings().noise;
  const double s1 = s / std::sqrt(2000.0);
  const double p = ohms * run.amperes;
  const double pc =
      0.8 * std::fmin(sim.AdcRangeFullScale(kPotentialInput, static_cast<std::uint8_t>(run.adcRange)), 2.0);
  const auto reading = [&](double volts, double calibrated) {
    return s1 * std::hypot(1.0 - volts / calibrated, volts / calibrated);
  };
  const double fullScale = sim.VornRangeFullScale(static_cast<std::uint8_t>(run.currentRange));
  const double x = run.amperes / fullScale;
  const double vfs = ohms * fullScale;
  const double zero = std::hypot(s1, reading(0.0, 1.6));
  const double full = std::hypot(s1, reading(1.0, 1.6));
  TResidualSigma sigma;
  sigma.averaging = std::sqrt(s * s / run.conversions + std::pow(reading(p, pc), 2) +
                              std::pow(vfs * zero * (1 - x), 2) + std::pow(vfs * full * x, 2));
  const double runStep = 5.0 / 65536 / std::sqrt(12.0);
  const double calStep = 2.5 / 65536 / std::sqrt(12.0);
  sigma.dacSteps = vfs * std::sqrt(runStep * runStep + calStep * calStep * ((1 - x) * (1 - x) + x * x));
  return sigma;
}

}  // namespace galvo::testing
