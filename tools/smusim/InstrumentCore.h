#pragma once
// What both command sets share: the clock, the intake of program messages
// (the path rules of a line, the lines that must wait while a sweep runs),
// the output queue, the error queue, the common commands, the terminals, the
// conversion noise and the trigger engine. A command set fills the command
// tree and decides what runs while it is busy.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandTree.h"
#include "ErrorQueue.h"
#include "ModelFacts.h"
#include "ReadingText.h"
#include "SimOptions.h"
#include "Terminals.h"
#include "TriggerEngine.h"
#include "drivers/sim/NoiseSource.h"

namespace galvo::smusim {

struct TReading {
  double volts = kNotANumber;
  double amps = kNotANumber;
  double ohms = kNotANumber;
  double seconds = 0.0;  // the instrument's clock at the reading
  double source = 0.0;   // the level being sourced
  long status = 0;
};

enum class ClockMode { Manual, Steady };

class InstrumentCore : public SweepListener {
 public:
  InstrumentCore(const TSimOptions& options, ClockMode clock);
  ~InstrumentCore() override = default;
  InstrumentCore(const InstrumentCore&) = delete;
  InstrumentCore& operator=(const InstrumentCore&) = delete;

  // Seconds since the instrument was made (the steady clock), or as far as
  // the manual clock was moved.
  double Now() const;
  void Advance(double seconds);
  bool ManualClock() const { return clock_ == ClockMode::Manual; }

  // One program message, as one line without its terminator.
  void Receive(std::string_view line);
  // Runs what is due by Now(): readings, the end of a sweep, waiting lines.
  void Update();
  std::vector<std::string> TakeReplies();
  // As a device clear (the RS-232 ^C): the sweep, waiting lines and unread
  // replies are dropped.
  void DeviceClear();

  // When the next event of either action is due.
  std::optional<double> NextEvent() const;
  bool Busy() const { return engine_.Running() || transient_.Running(); }
  bool Endless() const {
    return (engine_.Running() && engine_.Endless()) || (transient_.Running() && transient_.Endless());
  }
  bool OutputOn() const { return terminals_.On(); }
  double SourcedAmperes() const { return terminals_.Flowing(); }
  int ReadingsTaken() const { return readingsTaken_; }
  const std::vector<double>& ReadingVolts() const { return readingVolts_; }
  int OutputOnTransitions() const { return terminals_.OnTransitions(); }
  void ClearCounts();
  void PushError(int code, const std::string& text) { errors_.Push(code, text); }
  const TModelFacts& Facts() const { return facts_; }

 protected:
  void AddCommon(std::string name, THandler set, THandler query);
  // True when the command must wait for the sweep to end.
  virtual bool HoldsWhileBusy(const std::vector<TMnemonic>& header, std::string_view common) const = 0;
  // True when a line that begins with this command runs at once even while
  // earlier lines wait (ABORt and the like).
  virtual bool Urgent(const std::vector<TMnemonic>& header, std::string_view common) const = 0;
  virtual void Reset() = 0;
  // The extra status byte bits of the command set (the measurement summary).
  virtual int StatusByteBits() { return 0; }
  // Who hears the cycles of transient_, a source action triggered apart from
  // the measurement (the B2900's); none where there is no such action.
  virtual SweepListener* TransientListener() { return nullptr; }

  // :SOURce:LIST:CURRent (set and query), its :APPend and :POINts? over
  // `list`, the model's levels a command and total, a level beyond the
  // largest range refused; :SOURce:SWEep:RANGing over `ranging` into
  // `sweepRanging`.
  void AddListCommands(std::vector<double>& list, std::size_t& sweepRanging, std::vector<std::string_view> ranging);

  // The reading's elements at `elementsPath` over `names` (their bits in
  // `elements`; the query answers their short forms), and :FORMat[:DATA]:
  // ASCii, the only form simulated (the binary forms are refused rather
  // than answered in the wrong form).
  void AddFormatCommands(std::string elementsPath, std::vector<std::string_view> names, int& elements);

  // For the command sets' reading paths.
  void NoteReading(double sentVolts);
  // Appends to the readings of the sweep that runs; one without end keeps
  // its latest readings only.
  void KeepReading(std::vector<TReading>& readings, const TReading& reading) const;
  double Noise(double resolution) { return resolution * noise_.Gaussian(); }
  // The resumed flag: this call ran before and parked (READ? has started its sweep).
  bool Resumed() const { return resumed_; }

  TSimOptions options_;
  TModelFacts facts_;
  ErrorQueue errors_;
  Terminals terminals_;
  TriggerEngine engine_;     // the measure action (on a 2400, its whole source-delay-measure cycle)
  TriggerEngine transient_;  // the source action, where it has triggers of its own
  CommandTree tree_;
  double timeZero_ = 0.0;  // what the reading's TIME counts from

 private:
  struct TPending {
    std::vector<std::string> units;
    std::size_t next = 0;
    std::vector<TMnemonic> path;
    std::vector<std::string> replies;
    bool resumed = false;
  };
  struct TCommon {
    std::string name;
    THandler set;
    THandler query;
  };

  void AddCommonCommands();
  // Runs both actions' events due by `now` in time order, a level before a
  // reading at one moment, so the load only ever sees time move forward.
  void RunEngines(double now);
  bool RunLine(TPending& pending);
  void RunPending();
  bool RunUnit(TPending& pending, const TProgramUnit& unit, TCall& call);
  const TCommon* FindCommon(std::string_view name) const;
  bool LineIsUrgent(const std::vector<std::string>& units) const;

  ClockMode clock_;
  std::chrono::steady_clock::time_point start_;
  double manualNow_ = 0.0;
  NoiseSource noise_;
  std::vector<TCommon> common_;
  std::deque<TPending> pending_;
  std::deque<std::string> replies_;
  bool resumed_ = false;
  int readingsTaken_ = 0;
  std::vector<double> readingVolts_;
  int eventEnable_ = 0;
  int serviceEnable_ = 0;
  int standardEvents_ = 0;  // *ESR? bits other than the errors' (OPC, power on)
};

}  // namespace galvo::smusim
