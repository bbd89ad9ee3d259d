#pragma once
// What a benchmark watches of a run in the real program: the instrument's
// ADC and timer calls on their way to the simulated instrument (the
// conversions, and the timer reading at the first conversion of every
// point), and the window's turns (the time spent keeping it alive). The
// program runs unchanged; both stand where the real parts would.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/AdcLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/TimersLibrary.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "measure/SamplingGuard.h"
#include "platform/Window.h"

namespace galvo::bench {

class InstrumentProbe final : public AdcLibrary, public TimersLibrary {
 public:
  explicit InstrumentProbe(SimulatedInstrument& sim) : sim_(sim) {
    pointStarts_.reserve(16100);
    bareStarts_.reserve(16100);
  }

  Instrument Parts() { return Instrument{this, &sim_, &sim_, this}; }

  // From the next timer start on: conversions and point starts counted.
  void Record() {
    recording_ = true;
    conversions_ = 0;
    pointStarts_.clear();
  }
  void StopRecording() { recording_ = false; }
  std::uint64_t conversions() const { return conversions_; }
  // Timer readings (s) at the first conversion of each point, in order.
  const std::vector<double>& pointStarts() const { return pointStarts_; }

  // The bare loop on the same calls: conversions until the timer reads
  // `seconds`, at the priority a run samples at. Paced as a run is, on the
  // same comparison with the scheduled time, it ends a point each `period`
  // (nothing done but noting when the next one's first conversion
  // started): its points' lateness is the machine's own, what no program
  // can do better than.
  std::uint64_t BareConversions(double seconds, double period) {
    const TSamplingGuard guard(std::span<const std::byte>{});
    std::uint64_t sum = 0, count = 0;
    bareStarts_.clear();
    sim_.TimersReset(1);
    sim_.TimersStart(1);
    double now = 0;
    for (std::size_t i = 0; now < seconds; ++i) {
      bareStarts_.push_back(now);
      const double target = std::min(seconds, static_cast<double>(i + 1) * period);
      do {
        sim_.AdcStartConversion();
        ++count;
        sum += sim_.AdcReadRaw();
      } while ((now = sim_.TimersElapsed(1)) < target);
    }
    volatile std::uint64_t keep = sum;
    (void)keep;
    return count;
  }
  // The bare loop's point starts (s), as pointStarts() are the run's.
  const std::vector<double>& bareStarts() const { return bareStarts_; }

  // ADC: the sampling loop's calls watched, the rest passed on.
  void AdcStartConversion() override {
    if (firstOfPoint_) {
      firstOfPoint_ = false;
      pointStarts_.push_back(sim_.TimersElapsed(timer_));
    }
    if (recording_) ++conversions_;
    sim_.AdcStartConversion();
  }
  // Each point's work asks for the range once, after its last conversion.
  std::uint8_t AdcGetRange() override {
    if (running_) firstOfPoint_ = true;
    return sim_.AdcGetRange();
  }
  std::uint16_t AdcReadRaw() override { return sim_.AdcReadRaw(); }
  bool AdcIsReady() override { return sim_.AdcIsReady(); }
  std::string AdcGetName() override { return sim_.AdcGetName(); }
  void AdcSetOwner(const std::string& owner) override { sim_.AdcSetOwner(owner); }
  std::string AdcGetOwner() override { return sim_.AdcGetOwner(); }
  std::uint8_t AdcFirstInput() override { return sim_.AdcFirstInput(); }
  std::uint8_t AdcLastInput() override { return sim_.AdcLastInput(); }
  std::string AdcInputName(std::uint8_t input) override { return sim_.AdcInputName(input); }
  std::uint8_t AdcFirstRange() override { return sim_.AdcFirstRange(); }
  std::uint8_t AdcLastRange() override { return sim_.AdcLastRange(); }
  std::string AdcRangeName(std::uint16_t input, std::uint8_t range) override { return sim_.AdcRangeName(input, range); }
  std::string AdcRangeNameFor(std::uint8_t input, double volts) override { return sim_.AdcRangeNameFor(input, volts); }
  double AdcRangeFullScale(std::uint16_t input, std::uint8_t range) override {
    return sim_.AdcRangeFullScale(input, range);
  }
  void AdcSelectRange(std::uint8_t input, std::uint8_t range) override { sim_.AdcSelectRange(input, range); }
  void AdcSelectRangeFor(std::uint8_t input, double volts) override { sim_.AdcSelectRangeFor(input, volts); }
  std::uint16_t AdcGetInput() override { return sim_.AdcGetInput(); }
  void AdcPrepare() override { sim_.AdcPrepare(); }
  double AdcReadVolts() override { return sim_.AdcReadVolts(); }
  double AdcRawToVolts(double code) override { return sim_.AdcRawToVolts(code); }

  // TIMERS: a start opens the run's first point.
  void TimersStart(std::uint8_t timer) override {
    sim_.TimersStart(timer);
    timer_ = timer;
    running_ = recording_;
    firstOfPoint_ = recording_;
  }
  void TimersReset(std::uint8_t timer) override {
    running_ = firstOfPoint_ = false;
    sim_.TimersReset(timer);
  }
  double TimersElapsed(std::uint8_t timer) override { return sim_.TimersElapsed(timer); }
  bool TimersIsReady() override { return sim_.TimersIsReady(); }
  std::string TimersGetName() override { return sim_.TimersGetName(); }
  std::uint8_t TimersFindFree() override { return sim_.TimersFindFree(); }
  void TimersSetOwner(std::uint8_t timer, const std::string& owner) override { sim_.TimersSetOwner(timer, owner); }
  void TimersSetSpan(std::uint8_t timer, double seconds) override { sim_.TimersSetSpan(timer, seconds); }
  void TimersDelay(double milliseconds) override { sim_.TimersDelay(milliseconds); }

 private:
  SimulatedInstrument& sim_;
  std::uint8_t timer_ = 1;
  bool recording_ = false;
  bool running_ = false;
  bool firstOfPoint_ = false;
  std::uint64_t conversions_ = 0;
  std::vector<double> pointStarts_;
  std::vector<double> bareStarts_;
};

// The window host as the program gets it, with the run's turns timed.
class TimedWindowHost final : public WindowHost {
 public:
  explicit TimedWindowHost(WindowHost& host) : host_(host) {}

  std::chrono::steady_clock::duration turnTime{};
  int turns = 0;
  std::function<void(int turn)> onTurn;  // inside the turn, after the host's own work

  bool ProcessEventsDroppingInput() override {
    const auto start = std::chrono::steady_clock::now();
    const bool escape = host_.ProcessEventsDroppingInput();
    if (onTurn) onTurn(turns);
    ++turns;
    turnTime += std::chrono::steady_clock::now() - start;
    return escape;
  }

  void SetEvents(WindowEvents* events) override { host_.SetEvents(events); }
  void SetTitle(std::string_view title) override { host_.SetTitle(title); }
  std::string Title() const override { return host_.Title(); }
  void SetIcon(std::string_view iconName) override { host_.SetIcon(iconName); }
  void SetMenu(const TMenuTemplate& menu) override { host_.SetMenu(menu); }
  void CheckMenuItem(int id, bool checked) override { host_.CheckMenuItem(id, checked); }
  void EnableMenuItem(int id, bool enabled) override { host_.EnableMenuItem(id, enabled); }
  void InsertMenuItem(int beforeId, int id, std::string_view text) override {
    host_.InsertMenuItem(beforeId, id, text);
  }
  void SetMenuItemText(int id, std::string_view text) override { host_.SetMenuItemText(id, text); }
  void DeleteMenuItem(int id) override { host_.DeleteMenuItem(id); }
  void SetAccelerators(const TAcceleratorTable& table) override { host_.SetAccelerators(table); }
  void CreateChild(ChildKind kind, int id, const TRect& rect, std::string_view text) override {
    host_.CreateChild(kind, id, rect, text);
  }
  void SetChildText(int id, std::string_view text) override { host_.SetChildText(id, text); }
  std::string ChildText(int id) const override { return host_.ChildText(id); }
  TPoint ClientSize() const override { return host_.ClientSize(); }
  TDesktopColours DesktopColours() const override { return host_.DesktopColours(); }
  std::unique_ptr<Surface> ClientSurface() override { return host_.ClientSurface(); }
  void Invalidate() override { host_.Invalidate(); }
  void RepaintNow() override { host_.RepaintNow(); }
  void SetCursor(Cursor cursor) override { host_.SetCursor(cursor); }
  bool IsKeyDown(AsyncKey key) override { return host_.IsKeyDown(key); }
  int MessageBox(std::string_view text, std::string_view caption, int style) override {
    return host_.MessageBox(text, caption, style);
  }
  int RunModal(const TDialogTemplate& dialog, DialogHandler& handler) override {
    return host_.RunModal(dialog, handler);
  }
  CommonDialogs& Common() override { return host_.Common(); }
  void ShowHelp(std::string_view helpFile) override { host_.ShowHelp(helpFile); }
  void Destroy() override { host_.Destroy(); }

 private:
  WindowHost& host_;
};

}  // namespace galvo::bench
