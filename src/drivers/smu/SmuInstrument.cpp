#include "drivers/smu/SmuInstrument.h"

#include <cctype>

#include "drivers/smu/SmuReadings.h"

namespace galvo {
namespace {

constexpr double kConnectSeconds = 1.0;
constexpr auto kRetryInterval = std::chrono::seconds(2);
// A self-test takes seconds on some models.
constexpr double kSelfTestSeconds = 10.0;

}  // namespace

SmuInstrument::SmuInstrument(SmuInstrumentOptions options)
    : settings_(std::move(options.settings)),
      owners_(options.ownerDirectory.empty() ? DefaultOwnerDirectory() : options.ownerDirectory),
      link_(settings_.address, std::move(options.opener), settings_.replyMargin),
      slots_(SlotsFor(settings_.address)),
      model_(ModelFor(settings_.dialect.value_or(SmuFamily::K2400), "")),
      dialect_(MakeSmuDialect(model_.family)) {}

SmuInstrument::~SmuInstrument() {
  if (link_.Up() && configured_) link_.Send(dialect_->Output(false));
  FreeOwners();
  link_.Close();
}

Instrument SmuInstrument::Parts() {
  Instrument parts{static_cast<AdcLibrary*>(this), static_cast<DacLibrary*>(this), static_cast<VornLibrary*>(this),
                   static_cast<TimersLibrary*>(this), static_cast<OneStepClaim*>(this)};
  parts.acquisition = static_cast<InstrumentAcquisition*>(this);
  return parts;
}

// The owner file's lines are split at spaces; an address has none, but a
// typed one might.
SmuInstrument::Slots SmuInstrument::SlotsFor(const std::string& address) {
  std::string base = "smu@" + address;
  for (char& c : base)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) c = '_';
  return {base + "/adc", base + "/dac", base + "/vorn", base + "/timer1"};
}

bool SmuInstrument::Ready() {
  if (!settings_.problem.empty()) return false;
  if (link_.Up() && identified_) return true;
  if (identified_) {
    // Lost since the last call: try again at once, the claim is waiting.
    identified_ = false;
    configured_ = false;
    outputOn_ = false;
    lastAttempt_.reset();
    problem_ = link_.problem();
  }
  const auto now = Clock::now();
  if (lastAttempt_ && now - *lastAttempt_ < kRetryInterval) return false;
  lastAttempt_ = now;
  return Connect();
}

bool SmuInstrument::Connect() {
  engine_.reset();
  configured_ = false;
  link_.SetName("SMU");
  if (!link_.Open(kConnectSeconds)) {
    problem_ = link_.problem();
    return false;
  }
  const auto idn = link_.QueryWithin("*IDN?", kConnectSeconds + settings_.replyMargin);
  if (!idn) {
    problem_ = link_.problem();
    return false;
  }
  const auto family = settings_.dialect ? settings_.dialect : FamilyFromIdentity(*idn);
  if (!family) {
    problem_ = "The instrument at " + settings_.address + " answered *IDN? with \"" + *idn +
               "\", which names no command set this driver speaks: set smu.dialect = 2400 or b2900 in "
               "galvotrace.conf.";
    link_.Close();
    return false;
  }
  TSmuModel model = ModelFor(*family, *idn);
  if (settings_.complianceVolts > model.maxCompliance) {
    problem_ = settings_.complianceWhere + "smu.compliance_v = " + ScpiNumber(settings_.complianceVolts) +
               " V is beyond the " + model.name + "'s largest compliance, " + ScpiNumber(model.maxCompliance) + " V.";
    link_.Close();
    return false;
  }
  if (model.currentRanges != model_.currentRanges) vornRange_ = 0;
  if (model.voltageRanges != model_.voltageRanges) adcRange_ = 0;
  model_ = std::move(model);
  dialect_ = MakeSmuDialect(model_.family);
  link_.SetName(model_.name);
  idn_ = *idn;
  identified_ = true;
  problem_.clear();
  return true;
}

bool SmuInstrument::SetUpKnownState() {
  configured_ = false;
  outputOn_ = false;
  enabled_ = false;
  switching_ = Switching::Reset;
  dacVolts_ = 0.0;
  nplc_ = 1.0;
  autoZero_ = true;
  for (const std::string& line :
       dialect_->SetUp(model_.currentRanges[vornRange_], model_.voltageRanges[adcRange_], settings_.complianceVolts)) {
    if (!link_.Send(line)) {
      problem_ = link_.problem();
      return false;
    }
  }
  const std::string errors = ReadErrorQueue(link_);
  if (!link_.Up()) {
    problem_ = link_.problem();
    return false;
  }
  if (!errors.empty()) {
    problem_ = "The " + model_.name + " at " + settings_.address + " refused its set-up: " + errors;
    return false;
  }
  configured_ = true;
  return true;
}

TModuleClaim SmuInstrument::ClaimAllModules(const std::string& owner) {
  // The owners were not the trouble: the program quotes the instrument.
  if (!Ready()) return {0, Problem(), true};
  const std::string_view modules[] = {slots_.vorn, slots_.adc, slots_.dac};
  const std::string_view timers[] = {slots_.timer};
  TModuleClaim claim = owners_.ClaimAll(modules, timers, owner);
  if (claim.timer == 0) return claim;
  held_ = kAdcHeld | kDacHeld | kVornHeld | kTimerHeld;
  if (!SetUpKnownState()) {
    FreeOwners();
    return {0, problem_, true};
  }
  return claim;
}

void SmuInstrument::SetOwner(std::uint8_t held, const std::string& slot, const std::string& owner) {
  const bool written = owners_.Set(slot, owner);
  if (owner.empty() || !written)
    held_ = static_cast<std::uint8_t>(held_ & ~held);
  else
    held_ = static_cast<std::uint8_t>(held_ | held);
}

// The claim owner by owner starts here, as the program names the VORN first.
void SmuInstrument::VornSetOwner(const std::string& owner) {
  SetOwner(kVornHeld, slots_.vorn, owner);
  if (!owner.empty() && (held_ & kVornHeld) && link_.Up()) SetUpKnownState();
}

void SmuInstrument::FreeOwners() {
  if (held_ & kAdcHeld) owners_.Set(slots_.adc, "");
  if (held_ & kDacHeld) owners_.Set(slots_.dac, "");
  if (held_ & kVornHeld) owners_.Set(slots_.vorn, "");
  if (held_ & kTimerHeld) owners_.Set(slots_.timer, "");
  held_ = 0;
}

std::string SmuInstrument::RefusePlan(const TRunPlan& plan) {
  if (!Ready()) return Problem();
  return RefuseSmuPlan(model_, plan, link_.SecondsPerByte());
}

bool SmuInstrument::StartRun(const TRunPlan& plan) {
  engine_.reset();
  if (!link_.Up() || !configured_) {
    if (problem_.empty()) problem_ = "The " + model_.name + " at " + settings_.address + " is not set up for a run.";
    return false;
  }
  engine_.emplace(link_, *dialect_, model_, settings_.complianceVolts);
  const bool started = engine_->Start(plan);
  nplc_ = engine_->settings().nplc;
  autoZero_ = engine_->settings().autoZero;
  problem_ = started ? std::string() : engine_->problem();
  return started;
}

ReadingStep SmuInstrument::NextReading(double deadline, TInstrumentReading& reading) {
  if (!engine_) return ReadingStep::Failed;
  const ReadingStep step = engine_->Next(deadline, reading);
  if (step == ReadingStep::Failed) problem_ = engine_->problem();
  return step;
}

std::string SmuInstrument::EndRun() {
  if (!engine_) return {};
  std::string errors = engine_->End();
  switchedOff_ = link_.Up() || SwitchOffAfterFailure();
  // The run left the output off and single readings on demand.
  outputOn_ = false;
  return errors;
}

// A run that failed on its link may have left the current flowing: one
// short try on a fresh link to stop it, before anything else is asked. True
// when every stop command went out.
bool SmuInstrument::SwitchOffAfterFailure() {
  if (!configured_ || !link_.Open(kConnectSeconds)) return false;
  bool sent = true;
  for (const std::string& line : dialect_->Stop()) {
    sent = link_.Send(line);
    if (!sent) break;
  }
  link_.Close();
  configured_ = false;
  return sent;
}

std::string SmuInstrument::Problem() {
  if (!settings_.problem.empty()) return settings_.problem;
  return problem_;
}

std::string SmuInstrument::Identity() {
  if (!Ready()) return Problem();
  return idn_;
}

std::string SmuInstrument::SelfTest() {
  if (!Ready()) return Problem();
  const std::string holder = owners_.Get(slots_.vorn);
  if (!holder.empty() || held_ != 0)
    return "The " + model_.name + " is in use by " + (holder.empty() ? std::string("this program") : holder) +
           ": its self-test runs only while no program holds it.";
  const auto reply = link_.QueryWithin("*TST?", kSelfTestSeconds + settings_.replyMargin);
  // The self-test may leave any state: the next claim sets it again.
  configured_ = false;
  if (!reply) return link_.problem();
  std::string code(*reply);
  while (!code.empty() && std::isspace(static_cast<unsigned char>(code.back()))) code.pop_back();
  while (!code.empty() && (code.front() == '+' || std::isspace(static_cast<unsigned char>(code.front()))))
    code.erase(code.begin());
  return code == "0" ? "passed" : "failed (code " + code + ")";
}

}  // namespace galvo
