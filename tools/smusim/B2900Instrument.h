#pragma once
// The B2900 command set (B2901A, B2902A, B2911A; channel 1). The source
// (transient) and measure (acquire) actions each have their arm and trigger
// layers, and run apart: the acquisition takes readings, the transient
// steps the source through its list (in its fixed mode the level stays, the
// triggered level not being simulated). Unlike the 2400 it goes on
// executing commands while it acquires: only the queries that need the
// readings (FETCh?, READ?, MEASure?) and *OPC/*OPC?/*WAI wait for the
// actions to end.

#include <vector>

#include "InstrumentCore.h"
#include "ParamRules.h"

namespace galvo::smusim {

struct TB2900Layers {
  TLayer arm{1, EventSource::Immediate, 2e-5, 0.0};
  TLayer trigger{1, EventSource::Immediate, 2e-5, 0.0};
  std::size_t armSource = 0;  // the keyword chosen, for the query
  std::size_t triggerSource = 0;
};

struct TB2900Settings {
  bool sourceCurrent = false;
  double currentLevel = 0.0;
  double currentRange = 1e-4;
  bool currentAutoRange = true;
  double voltageLevel = 0.0;
  bool currentList = false;  // :SOURce:CURRent:MODE LIST
  std::vector<double> list;
  std::size_t sweepRanging = 0;  // BEST, FIXed or AUTO
  bool senseVoltage = true;
  bool senseCurrent = true;
  bool senseResistance = false;
  double voltageCompliance = 2.0;
  double currentCompliance = 1e-4;
  double measureRange = 2.0;
  bool measureAutoRange = true;
  double nplc = 0.1;
  bool remoteSense = false;
  int elements = 0x3f;  // VOLT, CURR, RES, TIME, STAT, SOUR
  TB2900Layers acquire;
  TB2900Layers transient;
  bool offAuto = false;
  bool onAuto = true;
  int bufferPoints = 100000;
  bool bufferNext = false;
  bool bufferDelta = false;
  bool timerResetAuto = true;
};

class B2900Instrument final : public InstrumentCore {
 public:
  B2900Instrument(const TSimOptions& options, ClockMode clock);

 protected:
  bool HoldsWhileBusy(const std::vector<TMnemonic>& header, std::string_view common) const override;
  bool Urgent(const std::vector<TMnemonic>& header, std::string_view common) const override;
  void Reset() override;

  void SourceStart(double seconds) override;
  void Reading(double seconds) override;
  void CycleEnd(double seconds, bool lastOfTriggerLayer) override;
  void Finished(double seconds) override;
  SweepListener* TransientListener() override { return &transientSteps_; }

 private:
  // The transient action's cycles: each steps the source.
  class TransientSteps final : public SweepListener {
   public:
    explicit TransientSteps(B2900Instrument& smu) : smu_(smu) {}
    void SourceStart(double seconds) override { smu_.StepSource(seconds); }
    void Reading(double) override {}
    void CycleEnd(double, bool) override {}
    void Finished(double seconds) override { smu_.ActionEnded(seconds); }

   private:
    B2900Instrument& smu_;
  };

  void AddSourceCommands();
  void AddSenseCommands();
  void AddTriggerCommands();
  void AddLayerCommands(std::string_view layerNode, std::string_view action, bool trigger);
  void AddReadingCommands();
  void AddTraceCommands();
  void AddSystemCommands();

  bool StartAcquisition(TCall& call, bool spot);
  bool StartTransient(TCall& call);
  // The list's next level, in LIST mode; the level stays in FIXed mode.
  void StepSource(double seconds);
  // Output auto-off once neither action runs.
  void ActionEnded(double seconds);
  // Starts once (READ?, MEASure?), waits, then answers with `element` (-1:
  // every chosen element) of every reading or of the latest.
  void AcquireAndAnswer(TCall& call, bool spot, int element, bool array);
  TSweepPlan Plan(bool spot) const;
  TReading Measure(double seconds);
  std::string Format(const TReading& reading, double timeOrigin, int element) const;
  // With no reading at all, the manual's not-a-number for each element.
  std::string FormatAll(const std::vector<TReading>& readings, bool buffer, int element) const;
  std::string FormatLatest(const std::vector<TReading>& readings, int element) const;
  std::vector<TB2900Layers*> LayersOf(std::string_view action);
  void SwitchOutput(bool on);

  TB2900Settings settings_;
  std::vector<TReading> lastAcquisition_;
  std::vector<TReading> spot_;
  std::vector<TReading> buffer_;
  bool spotRunning_ = false;
  bool tripped_ = false;
  std::size_t listNext_ = 0;
  TransientSteps transientSteps_{*this};
};

}  // namespace galvo::smusim
