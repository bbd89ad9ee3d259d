// The B2900 command set (B2901/B2902/B2911/B2912), channel 1, from its SCPI
// command reference.

#include "drivers/smu/SmuDialect.h"

namespace galvo {
namespace {

class DialectB2900 final : public SmuDialect {
 public:
  std::vector<std::string> SetUp(double sourceRange, double measureRange, double compliance) const override {
    return {"*RST", "*CLS", ":OUTP OFF",
            // Neither :INIT nor a reading may switch the output on or off
            // behind the driver's back.
            ":OUTP:ON:AUTO OFF", ":OUTP:OFF:AUTO OFF", ":SOUR:FUNC:MODE CURR", ":SOUR:CURR:MODE FIX",
            ":SOUR:CURR:RANG:AUTO OFF", SourceRange(sourceRange), SourceLevel(0.0), ":SENS:FUNC:OFF \"CURR\"",
            ":SENS:FUNC \"VOLT\"", ":SENS:VOLT:RANG:AUTO OFF", ":SENS:VOLT:PROT " + ScpiNumber(compliance),
            MeasureRange(measureRange), ":FORM:ELEM:SENS VOLT,TIME,STAT", ":FORM:DATA ASC", RemoteSense(false)};
  }
  std::string SourceRange(double amperes) const override { return ":SOUR:CURR:RANG " + ScpiNumber(amperes); }
  std::string SourceLevel(double amperes) const override { return ":SOUR:CURR " + ScpiNumber(amperes); }
  std::string Output(bool on) const override { return on ? ":OUTP ON" : ":OUTP OFF"; }
  std::string RemoteSense(bool on) const override { return on ? ":SENS:REM ON" : ":SENS:REM OFF"; }
  // A spot measurement: the present settings, unchanged.
  std::string MeasureRange(double volts) const override { return ":SENS:VOLT:RANG " + ScpiNumber(volts); }
  std::string SpotQuery() const override { return ":MEAS?"; }
  std::vector<std::string> RunSettings(const TSmuRunSettings& s) const override {
    return {":SENS:VOLT:NPLC " + ScpiNumber(s.nplc), ":SENS:VOLT:PROT " + ScpiNumber(s.compliance),
            MeasureRange(s.measureRange)};
  }
  // The acquire layer's timer paces the readings. A list sweep steps on
  // the transient layer's own timer of the same period, both started by one
  // :INIT; each reading waits the sweep's delay after its level.
  std::vector<std::string> StartBuffered(const TSmuSweep& sweep) const override {
    const std::string count = std::to_string(sweep.readings);
    const std::string period = ScpiNumber(sweep.period);
    const bool list = !sweep.levels.empty();
    std::vector<std::string> commands;
    if (list) {
      commands = SourceListCommands(sweep.levels);
      // On the range the run chose, which its current calibration is for.
      commands.insert(commands.end(), {":SOUR:SWE:RANG FIX", ":SOUR:CURR:MODE LIST", ":ARM:TRAN:COUN 1",
                                       ":ARM:TRAN:DEL 0", ":TRIG:TRAN:SOUR TIM", ":TRIG:TRAN:TIM " + period,
                                       ":TRIG:TRAN:COUN " + count, ":TRIG:TRAN:DEL 0"});
    }
    // The output goes off by itself when the acquisition ends, so a program
    // that is killed leaves no current flowing beyond the run's time.
    commands.insert(commands.end(), {":ARM:ACQ:COUN 1", ":ARM:ACQ:DEL 0", ":TRIG:ACQ:SOUR TIM",
                                     ":TRIG:ACQ:TIM " + period, ":TRIG:ACQ:COUN " + count,
                                     list ? ":TRIG:ACQ:DEL " + ScpiNumber(sweep.readingDelay) : ":TRIG:ACQ:DEL 0",
                                     ":OUTP:OFF:AUTO ON", list ? ":INIT" : ":INIT:ACQ"});
    return commands;
  }
  std::string FetchQuery() const override { return ":FETC:ARR?"; }
  std::vector<std::string> Stop() const override {
    return {":ABOR:ACQ",           ":OUTP OFF",        ":ABOR:TRAN",      ":OUTP:OFF:AUTO OFF",   ":SOUR:CURR:MODE FIX",
            ":TRIG:ACQ:SOUR AINT", ":TRIG:ACQ:COUN 1", ":TRIG:ACQ:DEL 0", ":TRIG:TRAN:SOUR AINT", ":TRIG:TRAN:COUN 1"};
  }
  // Bits 1 and 2: the compliance condition (any of its three states).
  bool Compliance(std::uint32_t status) const override { return (status & 6u) != 0; }
};

}  // namespace

std::unique_ptr<SmuDialect> MakeDialectB2900() { return std::make_unique<DialectB2900>(); }

}  // namespace galvo
