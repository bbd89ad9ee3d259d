#pragma once
// The trigger model both families share in outline: an arm layer and a
// trigger layer, each waiting for its event (at once, a timer, a bus
// trigger, or a line the simulator has no signal on) a given number of
// times, then the source-delay-measure cycle. The engine only keeps the
// schedule; what happens at each moment is the listener's business, called in
// time order so the load only ever sees time move forward.

#include <optional>

namespace galvo::smusim {

enum class EventSource { Immediate, Timer, Bus, Never };

struct TLayer {
  long count = 1;  // 0 or less: without end
  EventSource source = EventSource::Immediate;
  double timer = 0.0;  // s between timer events
  double delay = 0.0;  // s after the layer's event
};

struct TSweepPlan {
  TLayer arm;
  TLayer trigger;
  double latency = 0.0;          // s from the trigger layer's delay to the source's start
  double sourceToReading = 0.0;  // s from the source's start to the moment the reading stands for
  double afterReading = 0.0;     // s the instrument is busy after each reading
};

class SweepListener {
 public:
  virtual ~SweepListener() = default;
  virtual void SourceStart(double seconds) = 0;
  virtual void Reading(double seconds) = 0;
  // The last reading's cycle is over; `lastOfTriggerLayer` tells when a
  // trigger layer's count has just run out.
  virtual void CycleEnd(double seconds, bool lastOfTriggerLayer) = 0;
  virtual void Finished(double seconds) = 0;
};

class TriggerEngine {
 public:
  void Start(double seconds, const TSweepPlan& plan);
  void Abort();
  bool Running() const { return phase_ != Phase::Idle; }
  bool Endless() const { return plan_.arm.count <= 0 || plan_.trigger.count <= 0; }
  // A bus trigger (*TRG): taken by a layer that waits for one, else latched.
  void BusTrigger(double seconds);
  // Runs every event due by `seconds`.
  void Advance(double seconds, SweepListener& listener);
  // When the next event is due; nothing while the sweep waits for a trigger
  // that only a command or a line can give.
  std::optional<double> NextEvent() const;

 private:
  enum class Phase { Idle, ArmWait, TriggerWait, SourceStart, Reading, CycleEnd };
  std::optional<double> LayerEvent(const TLayer& layer, double origin, bool first, long lastTick) const;
  // The number of the timer's tick at `t`, counted from the layer's first event.
  static long TickAt(const TLayer& layer, double origin, double t);

  TSweepPlan plan_;
  Phase phase_ = Phase::Idle;
  double since_ = 0.0;  // when the present phase began (or is due, for the cycle's phases)
  double armOrigin_ = 0.0;
  double triggerOrigin_ = 0.0;
  long armDone_ = 0;
  long triggerDone_ = 0;
  // The last timer tick each layer took: a tick is taken once, even by a
  // cycle that takes no time.
  long armTick_ = 0;
  long triggerTick_ = 0;
  std::optional<double> latchedBus_;
};

}  // namespace galvo::smusim
