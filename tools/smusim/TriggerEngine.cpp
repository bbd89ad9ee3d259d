#include "TriggerEngine.h"

#include <algorithm>
#include <cmath>

namespace galvo::smusim {

void TriggerEngine::Start(double seconds, const TSweepPlan& plan) {
  plan_ = plan;
  phase_ = Phase::ArmWait;
  since_ = seconds;
  armDone_ = 0;
  triggerDone_ = 0;
}

void TriggerEngine::Abort() { phase_ = Phase::Idle; }

void TriggerEngine::BusTrigger(double seconds) { latchedBus_ = seconds; }

long TriggerEngine::TickAt(const TLayer& layer, double origin, double t) {
  if (layer.source != EventSource::Timer || layer.timer <= 0.0) return 0;
  return std::lround((t - origin) / layer.timer);
}

std::optional<double> TriggerEngine::LayerEvent(const TLayer& layer, double origin, bool first, long lastTick) const {
  switch (layer.source) {
    case EventSource::Immediate: return since_;
    case EventSource::Never: return std::nullopt;
    case EventSource::Bus:
      if (!latchedBus_) return std::nullopt;
      return std::max(*latchedBus_, since_);
    case EventSource::Timer: {
      // The timer ticks from the layer's first event on; a tick that came
      // while the instrument was busy is lost, the next one is taken.
      if (first || layer.timer <= 0.0) return since_;
      const double ticks = std::ceil((since_ - origin) / layer.timer - 1e-9);
      return origin + std::max(ticks, static_cast<double>(lastTick + 1)) * layer.timer;
    }
  }
  return std::nullopt;
}

std::optional<double> TriggerEngine::NextEvent() const {
  switch (phase_) {
    case Phase::Idle: return std::nullopt;
    case Phase::ArmWait: return LayerEvent(plan_.arm, armOrigin_, armDone_ == 0, armTick_);
    case Phase::TriggerWait: return LayerEvent(plan_.trigger, triggerOrigin_, triggerDone_ == 0, triggerTick_);
    case Phase::SourceStart:
    case Phase::Reading:
    case Phase::CycleEnd: return since_;
  }
  return std::nullopt;
}

void TriggerEngine::Advance(double seconds, SweepListener& listener) {
  for (;;) {
    const std::optional<double> due = NextEvent();
    if (!due || *due > seconds) return;
    const double t = *due;
    switch (phase_) {
      case Phase::Idle: return;
      case Phase::ArmWait:
        if (plan_.arm.source == EventSource::Bus) latchedBus_.reset();
        if (armDone_ == 0) armOrigin_ = t;
        armTick_ = TickAt(plan_.arm, armOrigin_, t);
        triggerDone_ = 0;
        phase_ = Phase::TriggerWait;
        since_ = t + plan_.arm.delay;
        break;
      case Phase::TriggerWait:
        if (plan_.trigger.source == EventSource::Bus) latchedBus_.reset();
        if (triggerDone_ == 0) triggerOrigin_ = t;
        triggerTick_ = TickAt(plan_.trigger, triggerOrigin_, t);
        phase_ = Phase::SourceStart;
        since_ = t + plan_.trigger.delay + plan_.latency;
        break;
      case Phase::SourceStart:
        listener.SourceStart(t);
        phase_ = Phase::Reading;
        since_ = t + plan_.sourceToReading;
        break;
      case Phase::Reading:
        listener.Reading(t);
        phase_ = Phase::CycleEnd;
        since_ = t + plan_.afterReading;
        break;
      case Phase::CycleEnd: {
        ++triggerDone_;
        const bool layerDone = plan_.trigger.count > 0 && triggerDone_ >= plan_.trigger.count;
        listener.CycleEnd(t, layerDone);
        since_ = t;
        if (!layerDone) {
          phase_ = Phase::TriggerWait;
        } else if (plan_.arm.count <= 0 || ++armDone_ < plan_.arm.count) {
          phase_ = Phase::ArmWait;
        } else {
          phase_ = Phase::Idle;
          listener.Finished(t);
        }
        break;
      }
    }
  }
}

}  // namespace galvo::smusim
