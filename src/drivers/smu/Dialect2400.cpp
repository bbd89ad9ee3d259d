// The 2400-series command set (2400 ... 2440, and 2450/2460 in their 2400
// emulation), from the series' user's manual, SCPI command reference.

#include "drivers/smu/SmuDialect.h"

namespace galvo {
namespace {

class Dialect2400 final : public SmuDialect {
 public:
  std::vector<std::string> SetUp(double sourceRange, double measureRange, double compliance) const override {
    return {"*RST", "*CLS", ":OUTP OFF", ":SOUR:FUNC CURR", ":SOUR:CURR:MODE FIX", SourceRange(sourceRange),
            SourceLevel(0.0),
            // After a reset the 2400 measures current, with concurrent
            // functions on: voltage alone, or the reading holds more.
            ":SENS:FUNC:CONC OFF", ":SENS:FUNC \"VOLT\"", ":SENS:VOLT:PROT " + ScpiNumber(compliance),
            MeasureRange(measureRange), ":FORM:ELEM VOLT,TIME,STAT", ":FORM:DATA ASC",
            // Its auto output-off would pulse the current with every reading.
            ":SOUR:CLE:AUTO OFF", RemoteSense(false), ":ARM:SOUR IMM", ":ARM:COUN 1", ":TRIG:COUN 1"};
  }
  std::string SourceRange(double amperes) const override { return ":SOUR:CURR:RANG " + ScpiNumber(amperes); }
  std::string SourceLevel(double amperes) const override { return ":SOUR:CURR " + ScpiNumber(amperes); }
  std::string Output(bool on) const override { return on ? ":OUTP ON" : ":OUTP OFF"; }
  std::string RemoteSense(bool on) const override { return on ? ":SYST:RSEN ON" : ":SYST:RSEN OFF"; }
  std::string MeasureRange(double volts) const override { return ":SENS:VOLT:RANG " + ScpiNumber(volts); }
  std::string SpotQuery() const override { return ":READ?"; }
  std::vector<std::string> RunSettings(const TSmuRunSettings& s) const override {
    return {":SENS:VOLT:NPLC " + ScpiNumber(s.nplc),
            s.autoZero ? ":SYST:AZER ON" : ":SYST:AZER ONCE",
            ":SENS:VOLT:PROT " + ScpiNumber(s.compliance),
            MeasureRange(s.measureRange),
            ":SOUR:DEL 0",
            ":TRIG:DEL 0"};
  }
  // The arm layer's timer paces the source-delay-measure cycles, one each
  // arm event. A list sweep goes on from cycle to cycle whatever layer
  // counts them: its manual asks arm count x trigger count to be at least
  // the list's length, which the run makes equal.
  std::vector<std::string> StartBuffered(const TSmuSweep& sweep) const override {
    const std::string count = std::to_string(sweep.readings);
    std::vector<std::string> commands;
    if (!sweep.levels.empty()) {
      commands = SourceListCommands(sweep.levels);
      // On the range the run chose, which its current calibration is for.
      commands.insert(commands.end(), {":SOUR:SWE:RANG FIX", ":SOUR:CURR:MODE LIST"});
    }
    commands.insert(commands.end(),
                    {":ARM:SOUR TIM", ":ARM:TIM " + ScpiNumber(sweep.period), ":ARM:COUN " + count, ":TRIG:SOUR IMM",
                     ":TRIG:COUN 1", ":TRIG:DEL 0", ":SOUR:DEL 0", ":TRAC:FEED:CONT NEV", ":TRAC:CLE",
                     ":TRAC:POIN " + count, ":TRAC:FEED SENS", ":TRAC:TST:FORM ABS", ":TRAC:FEED:CONT NEXT", ":INIT"});
    return commands;
  }
  std::string FetchQuery() const override { return ":TRAC:DATA?"; }
  std::vector<std::string> Stop() const override {
    return {":ABOR",         ":OUTP OFF",   ":TRAC:FEED:CONT NEV", ":SOUR:CURR:MODE FIX",
            ":ARM:SOUR IMM", ":ARM:COUN 1", ":TRIG:COUN 1"};
  }
  // Bit 3: real compliance; bit 16: range compliance (the measure range,
  // not the limit, clamped the source).
  bool Compliance(std::uint32_t status) const override { return (status & ((1u << 3) | (1u << 16))) != 0; }
};

}  // namespace

std::unique_ptr<SmuDialect> MakeDialect2400() { return std::make_unique<Dialect2400>(); }

}  // namespace galvo
