#include "Terminals.h"

#include "drivers/sim/ElectrochemicalCell.h"

namespace galvo::smusim {
namespace {

// The instrument clamps at its own compliance; the load must not clamp first.
constexpr double kUnclamped = 1e6;

}  // namespace

Terminals::Terminals(const TSimOptions& options) : options_(options) {
  options_.cell.compliance = kUnclamped;
  load_ = MakeLoad(0.0);
}

std::unique_ptr<SimLoad> Terminals::MakeLoad(double seconds) const {
  if (options_.resistorOhms) return std::make_unique<ResistorLoad>(*options_.resistorOhms, kUnclamped);
  return std::make_unique<ElectrochemicalCell>(options_.cell, seconds);
}

void Terminals::SwitchOn(double seconds, bool freshLoad) {
  if (on_) return;
  if (freshLoad) load_ = MakeLoad(seconds);
  on_ = true;
  ++onTransitions_;
  load_->SetCurrent(seconds, level_);
}

void Terminals::SwitchOff(double seconds) {
  if (!on_) return;
  on_ = false;
  load_->SetCurrent(seconds, 0.0);
}

void Terminals::SetLevel(double seconds, double amperes) {
  level_ = amperes;
  if (on_) load_->SetCurrent(seconds, amperes);
}

double Terminals::Voltage(double seconds) { return load_->Voltage(seconds); }

}  // namespace galvo::smusim
