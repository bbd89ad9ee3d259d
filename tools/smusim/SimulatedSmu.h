#pragma once
// The simulated instrument without any link: program messages in, response
// messages out, on a clock that is either the machine's steady clock (the
// server) or one the caller moves (tests, which then run in no time and the
// same way every time).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "InstrumentCore.h"
#include "SimOptions.h"

namespace galvo::smusim {

class TSmuInstrument {
 public:
  explicit TSmuInstrument(const TSimOptions& options, ClockMode clock = ClockMode::Manual);
  ~TSmuInstrument();
  TSmuInstrument(const TSmuInstrument&) = delete;
  TSmuInstrument& operator=(const TSmuInstrument&) = delete;

  // One line in; with the manual clock the clock then runs on to the end of
  // any sweep it started (not an endless one, nor one that waits for a
  // trigger), and every response message that came is returned, each ending
  // in LF. An empty string: no response.
  std::string Execute(std::string_view line);

  // The parts Execute is made of, for tests that watch a sweep run.
  void Receive(std::string_view line);
  std::vector<std::string> TakeReplies();
  void Advance(double seconds);  // manual clock: moves it on and runs what fell due
  void Update();                 // runs what fell due by now
  double Now() const;
  std::optional<double> NextEvent() const;
  void DeviceClear();

  bool Busy() const;
  bool Endless() const;  // a sweep runs that will only end by ABORt
  bool OutputOn() const;
  double SourcedAmperes() const;
  int ReadingsTaken() const;
  std::vector<double> ReadingVolts() const;
  int OutputOnTransitions() const;
  void ClearCounts();
  void PushError(int code, const std::string& text);

 private:
  std::unique_ptr<InstrumentCore> core_;
};

}  // namespace galvo::smusim
