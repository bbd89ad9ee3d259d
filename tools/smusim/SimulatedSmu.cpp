#include "SimulatedSmu.h"

#include "B2900Instrument.h"
#include "K2400Instrument.h"

namespace galvo::smusim {
namespace {

std::unique_ptr<InstrumentCore> MakeCore(const TSimOptions& options, ClockMode clock) {
  if (FactsOf(options.model).family == Family::B2900) return std::make_unique<B2900Instrument>(options, clock);
  return std::make_unique<K2400Instrument>(options, clock);
}

}  // namespace

TSmuInstrument::TSmuInstrument(const TSimOptions& options, ClockMode clock) : core_(MakeCore(options, clock)) {}

TSmuInstrument::~TSmuInstrument() = default;

std::string TSmuInstrument::Execute(std::string_view line) {
  core_->Receive(line);
  if (core_->ManualClock()) {
    while (core_->Busy() && !core_->Endless()) {
      const std::optional<double> next = core_->NextEvent();
      if (!next) break;
      core_->Advance(std::max(0.0, *next - core_->Now()));
    }
  }
  std::string text;
  for (const std::string& reply : core_->TakeReplies()) text += reply + "\n";
  return text;
}

void TSmuInstrument::Receive(std::string_view line) { core_->Receive(line); }
std::vector<std::string> TSmuInstrument::TakeReplies() { return core_->TakeReplies(); }
void TSmuInstrument::Advance(double seconds) { core_->Advance(seconds); }
void TSmuInstrument::Update() { core_->Update(); }
double TSmuInstrument::Now() const { return core_->Now(); }
std::optional<double> TSmuInstrument::NextEvent() const { return core_->NextEvent(); }
void TSmuInstrument::DeviceClear() { core_->DeviceClear(); }
bool TSmuInstrument::Busy() const { return core_->Busy(); }
bool TSmuInstrument::Endless() const { return core_->Endless(); }
bool TSmuInstrument::OutputOn() const { return core_->OutputOn(); }
double TSmuInstrument::SourcedAmperes() const { return core_->SourcedAmperes(); }
int TSmuInstrument::ReadingsTaken() const { return core_->ReadingsTaken(); }
std::vector<double> TSmuInstrument::ReadingVolts() const { return core_->ReadingVolts(); }
int TSmuInstrument::OutputOnTransitions() const { return core_->OutputOnTransitions(); }
void TSmuInstrument::ClearCounts() { core_->ClearCounts(); }
void TSmuInstrument::PushError(int code, const std::string& text) { core_->PushError(code, text); }

}  // namespace galvo::smusim
