#pragma once
// The commands of one SCPI command set, spelled as its manual spells them.
// The driver decides what to do and when; a dialect only says how.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/smu/SmuModel.h"

namespace galvo {

// The measuring conditions of one run.
struct TSmuRunSettings {
  double nplc = 1.0;
  bool autoZero = true;  // false: zeroed once at the start, then off
  double compliance = 10.0;
  double measureRange = 20.0;
};

class SmuDialect {
 public:
  virtual ~SmuDialect() = default;

  // From any state to the known one: current source on a fixed range at
  // 0 A, voltage sensed alone on a fixed range, the compliance, the reading
  // elements VOLT,TIME,STAT in ASCII, nothing that switches the output by
  // itself, output off, two-wire.
  virtual std::vector<std::string> SetUp(double sourceRange, double measureRange, double compliance) const = 0;
  virtual std::string SourceRange(double amperes) const = 0;
  virtual std::string SourceLevel(double amperes) const = 0;
  virtual std::string Output(bool on) const = 0;
  virtual std::string RemoteSense(bool on) const = 0;
  virtual std::string MeasureRange(double volts) const = 0;
  // One reading with the present settings, answered with VOLT,TIME,STAT.
  virtual std::string SpotQuery() const = 0;
  virtual std::vector<std::string> RunSettings(const TSmuRunSettings& settings) const = 0;
  // Readings paced by the instrument's timer into its buffer, started.
  virtual std::vector<std::string> StartBuffered(int readings, double period) const = 0;
  virtual std::string FetchQuery() const = 0;
  // Ends a run however far it got: readings stopped, output off, single
  // readings on demand again.
  virtual std::vector<std::string> Stop() const = 0;
  virtual bool Compliance(std::uint32_t status) const = 0;
};

std::unique_ptr<SmuDialect> MakeSmuDialect(SmuFamily family);

// "%.9E": every number a dialect sends.
std::string ScpiNumber(double value);

}  // namespace galvo
