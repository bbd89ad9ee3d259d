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
  std::vector<std::string> StartBuffered(int readings, double period) const override {
    const std::string count = std::to_string(readings);
    // The output goes off by itself when the acquisition ends, so a program
    // that is killed leaves no current flowing beyond the run's time.
    return {":ARM:ACQ:COUN 1",         ":ARM:ACQ:DEL 0",  ":TRIG:ACQ:SOUR TIM", ":TRIG:ACQ:TIM " + ScpiNumber(period),
            ":TRIG:ACQ:COUN " + count, ":TRIG:ACQ:DEL 0", ":OUTP:OFF:AUTO ON",  ":INIT:ACQ"};
  }
  std::string FetchQuery() const override { return ":FETC:ARR?"; }
  std::vector<std::string> Stop() const override {
    return {":ABOR:ACQ", ":OUTP OFF", ":OUTP:OFF:AUTO OFF", ":TRIG:ACQ:SOUR AINT", ":TRIG:ACQ:COUN 1"};
  }
  // Bits 1 and 2: the compliance condition (any of its three states).
  bool Compliance(std::uint32_t status) const override { return (status & 6u) != 0; }
};

}  // namespace

std::unique_ptr<SmuDialect> MakeDialectB2900() { return std::make_unique<DialectB2900>(); }

}  // namespace galvo
