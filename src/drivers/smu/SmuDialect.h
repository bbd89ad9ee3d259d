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

// A fast run as the instrument makes it: `readings` paced by its own timer,
// one every `period` seconds, into its buffer; and where the run follows a
// programme, the level of each reading (amperes, one for each), sourced from
// the instrument's list, each reading `readingDelay` seconds after its level.
struct TSmuSweep {
  int readings = 0;
  double period = 0.0;
  std::vector<double> levels;
  double readingDelay = 0.0;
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
  // Readings paced by the instrument's timer into its buffer, and a list
  // sweep of the levels where there are some, started by the last command.
  virtual std::vector<std::string> StartBuffered(const TSmuSweep& sweep) const = 0;
  virtual std::string FetchQuery() const = 0;
  // Ends a run however far it got: readings stopped, output off, the fixed
  // level sourced again and single readings on demand.
  virtual std::vector<std::string> Stop() const = 0;
  virtual bool Compliance(std::uint32_t status) const = 0;
};

std::unique_ptr<SmuDialect> MakeSmuDialect(SmuFamily family);

// "%.9E": every number a dialect sends.
std::string ScpiNumber(double value);

// The list of source levels in both command sets' spelling: the first 100
// with :SOUR:LIST:CURR, the others appended 100 a command (the most one
// command takes on a 2400; a B2900 takes any part of its list in one).
std::vector<std::string> SourceListCommands(const std::vector<double>& amperes);

}  // namespace galvo
