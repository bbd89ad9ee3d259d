#pragma once
// The 2400 command set: a 2400 SourceMeter, or a 2450 in its 2400
// emulation. While a sweep runs the instrument executes nothing but the few
// commands its manual exempts (ABORt, *RST, SYSTem:PRESet, *RCL, *TRG):
// everything else waits, in order, and runs when the sweep ends. The source
// is fixed, or steps through its list one level each source-delay-measure
// cycle, whichever layer counts the cycles, and returns to the fixed level
// (the bias) when the sweep ends.

#include <vector>

#include "InstrumentCore.h"
#include "ParamRules.h"

namespace galvo::smusim {

struct TK2400Settings {
  bool sourceCurrent = false;  // *RST sources voltage
  double currentLevel = 0.0;
  double currentRange = 100e-6;
  bool currentAutoRange = true;
  double voltageLevel = 0.0;
  double voltageRange = 20.0;
  bool voltageAutoRange = true;
  double sourceDelay = 0.0;
  bool sourceDelayAuto = true;
  bool currentList = false;  // :SOURce:CURRent:MODE LIST: each cycle sources the list's next level
  std::vector<double> list;
  std::size_t sweepRanging = 0;  // BEST, AUTO or FIXed
  bool autoOff = false;
  bool autoOffTriggerCount = false;  // :SOURce:CLEar:AUTO:MODE TCOunt
  bool concurrent = true;
  bool senseVoltage = false;  // *RST senses current only
  bool senseCurrent = true;
  bool senseResistance = false;
  double voltageCompliance = 21.0;
  double currentCompliance = 105e-6;
  double measureRange = 21.0;
  bool measureAutoRange = true;
  double nplc = 1.0;
  bool remoteSense = false;
  bool autoZero = true;
  int elements = 0x1f;  // VOLT, CURR, RES, TIME, STAT
  TLayer arm{1, EventSource::Immediate, 0.1, 0.0};
  TLayer trigger{1, EventSource::Immediate, 0.0, 0.0};
  std::size_t armSource = 0;      // the keyword chosen, for the query
  std::size_t triggerSource = 0;  // idem
  int bufferPoints = 100;
  bool bufferNext = false;  // :TRACe:FEED:CONTrol NEXT
  bool bufferDelta = false;
  bool frontTerminals = true;
  bool timeResetAuto = false;
  int measurementEnable = 0;
};

class K2400Instrument final : public InstrumentCore {
 public:
  K2400Instrument(const TSimOptions& options, ClockMode clock);

 protected:
  bool HoldsWhileBusy(const std::vector<TMnemonic>& header, std::string_view common) const override;
  bool Urgent(const std::vector<TMnemonic>& header, std::string_view common) const override;
  void Reset() override;
  int StatusByteBits() override;

  void SourceStart(double seconds) override;
  void Reading(double seconds) override;
  void CycleEnd(double seconds, bool lastOfTriggerLayer) override;
  void Finished(double seconds) override;

 private:
  // The command table, by subsystem.
  void AddSourceCommands();
  void AddSenseCommands();
  void AddSystemCommands();
  void AddTriggerCommands();
  void AddReadingCommands();
  void AddTraceCommands();
  void AddNumber(std::string_view pattern, const TNumberRule& rule, double TK2400Settings::*field);
  // The list's level the sweep's next cycle sources.
  double NextLevel();
  // Back to the fixed level, the bias, once a list sweep is over.
  void BackToBias(double seconds);
  void AddBool(std::string_view pattern, bool TK2400Settings::*field);

  bool StartSweep(TCall& call);
  // READ? and MEASure?: start once, wait for the sweep, answer with its readings.
  void ReadAndAnswer(TCall& call);
  TSweepPlan Plan() const;
  TReading Measure(double seconds);
  std::string Format(const TReading& reading, double timeOrigin) const;
  std::string FormatAll(const std::vector<TReading>& readings, bool buffer) const;
  void SetFunctions(TCall& call, bool on);
  void SwitchOutput(bool on);
  bool StorageActive(TCall& call) const;

  TK2400Settings settings_;
  std::vector<TReading> lastSweep_;
  std::vector<TReading> buffer_;
  std::size_t listNext_ = 0;  // the list's level the next cycle sources
  bool freshPulse_ = true;    // the next auto-on pulse reaches a freshly connected cell
  bool tripped_ = false;
  int measurementEvents_ = 0;
};

}  // namespace galvo::smusim
