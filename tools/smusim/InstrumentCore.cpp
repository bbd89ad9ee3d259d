#include "InstrumentCore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ParamRules.h"
#include "ScpiParam.h"

namespace galvo::smusim {
namespace {

// Lines that may wait for a sweep before the instrument refuses more (its
// input buffer is full).
constexpr std::size_t kMostPendingLines = 1000;
constexpr int kPowerOnBit = 128;
constexpr int kOperationCompleteBit = 1;

bool HasDeviceClear(std::string_view line) {
  return line.find('\x03') != std::string_view::npos || line.find('\x18') != std::string_view::npos;
}

}  // namespace

InstrumentCore::InstrumentCore(const TSimOptions& options, ClockMode clock)
    : options_(options),
      facts_(FactsOf(options.model)),
      errors_(facts_.family == Family::B2900 ? ErrorStyle::Signed : ErrorStyle::Plain),
      terminals_(options),
      clock_(clock),
      start_(std::chrono::steady_clock::now()),
      noise_(options.seed),
      standardEvents_(kPowerOnBit) {
  AddCommonCommands();
}

double InstrumentCore::Now() const {
  if (clock_ == ClockMode::Manual) return manualNow_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void InstrumentCore::Advance(double seconds) {
  if (clock_ == ClockMode::Manual && seconds > 0.0) manualNow_ += seconds;
  Update();
}

void InstrumentCore::AddCommon(std::string name, THandler set, THandler query) {
  common_.push_back(TCommon{std::move(name), std::move(set), std::move(query)});
}

const InstrumentCore::TCommon* InstrumentCore::FindCommon(std::string_view name) const {
  const std::string upper = Upper(name);
  for (const TCommon& common : common_) {
    if (common.name == upper) return &common;
  }
  return nullptr;
}

void InstrumentCore::AddCommonCommands() {
  AddCommon("*IDN", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(facts_.identity);
  });
  AddCommon(
      "*RST",
      [this](TCall& call) {
        if (!NoParams(call)) return;
        engine_.Abort();
        transient_.Abort();
        Reset();
      },
      nullptr);
  AddCommon(
      "*CLS",
      [this](TCall& call) {
        if (!NoParams(call)) return;
        errors_.Clear();
        errors_.TakeEventBits();
        standardEvents_ = 0;
      },
      nullptr);
  // *OPC, *OPC? and *WAI wait for the sweep where the command set holds them;
  // by the time they run, every operation is complete.
  AddCommon(
      "*OPC",
      [this](TCall& call) {
        if (NoParams(call)) standardEvents_ |= kOperationCompleteBit;
      },
      [](TCall& call) {
        if (NoParams(call)) call.Reply("1");
      });
  AddCommon(
      "*WAI", [](TCall& call) { NoParams(call); }, nullptr);
  AddCommon("*ESR", nullptr, [this](TCall& call) {
    if (!NoParams(call)) return;
    call.Reply(Nr1(errors_.TakeEventBits() | std::exchange(standardEvents_, 0)));
  });
  const auto registerCommand = [](int& target) {
    return [&target](TCall& call) {
      double value = 0.0;
      if (NumberParam(call, TNumberRule{0, 255, 0}, value)) target = static_cast<int>(std::lround(value));
    };
  };
  const auto registerQuery = [](const int& source) {
    return [&source](TCall& call) {
      if (NoParams(call)) call.Reply(Nr1(source));
    };
  };
  AddCommon("*ESE", registerCommand(eventEnable_), registerQuery(eventEnable_));
  AddCommon("*SRE", registerCommand(serviceEnable_), registerQuery(serviceEnable_));
  AddCommon("*STB", nullptr, [this](TCall& call) {
    if (!NoParams(call)) return;
    int status = StatusByteBits();
    if (errors_.Count() > 0) status |= 4;
    if (!replies_.empty()) status |= 16;
    if (((errors_.EventBits() | standardEvents_) & eventEnable_) != 0) status |= 32;
    if ((status & serviceEnable_ & ~64) != 0) status |= 64;
    call.Reply(Nr1(status));
  });
  AddCommon("*TST", nullptr, [](TCall& call) {
    if (NoParams(call)) call.Reply("0");
  });
  AddCommon(
      "*TRG",
      [this](TCall& call) {
        if (!NoParams(call)) return;
        engine_.BusTrigger(Now());
        transient_.BusTrigger(Now());
      },
      nullptr);
}

void InstrumentCore::Receive(std::string_view line) {
  Update();
  if (HasDeviceClear(line)) {
    DeviceClear();
    return;
  }
  TPending pending;
  pending.units = SplitUnits(line);
  if (pending.units.empty()) return;
  if (!pending_.empty() && LineIsUrgent(pending.units)) {
    if (!RunLine(pending)) pending_.push_back(std::move(pending));
    RunPending();
    return;
  }
  if (pending_.size() >= kMostPendingLines) {
    errors_.Push(-363);
    return;
  }
  pending_.push_back(std::move(pending));
  RunPending();
}

bool InstrumentCore::LineIsUrgent(const std::vector<std::string>& units) const {
  const auto unit = ParseUnit(units.front());
  if (!unit) return false;
  if (unit->common) return Urgent({}, Upper(unit->header));
  const auto words = SplitHeader(unit->header);
  return words && Urgent(*words, {});
}

std::optional<double> InstrumentCore::NextEvent() const {
  const std::optional<double> measure = engine_.NextEvent();
  const std::optional<double> source = transient_.NextEvent();
  if (!source) return measure;
  if (!measure) return source;
  return std::min(*measure, *source);
}

void InstrumentCore::RunEngines(double now) {
  SweepListener* const source = TransientListener();
  for (;;) {
    const std::optional<double> measure = engine_.NextEvent();
    const std::optional<double> step = source ? transient_.NextEvent() : std::nullopt;
    if (step && *step <= now && (!measure || *step <= *measure)) {
      transient_.Advance(*step, *source);
    } else if (measure && *measure <= now) {
      engine_.Advance(*measure, *this);
    } else {
      return;
    }
  }
}

void InstrumentCore::Update() {
  // A waiting line that runs may start a sweep whose events are already due.
  for (int round = 0; round < 16; ++round) {
    RunEngines(Now());
    const std::size_t waiting = pending_.size();
    const std::size_t next = waiting > 0 ? pending_.front().next : 0;
    RunPending();
    if (pending_.size() == waiting && (waiting == 0 || pending_.front().next == next)) return;
  }
}

void InstrumentCore::RunPending() {
  while (!pending_.empty()) {
    if (!RunLine(pending_.front())) return;
    pending_.pop_front();
  }
}

bool InstrumentCore::RunLine(TPending& pending) {
  while (pending.next < pending.units.size()) {
    const auto unit = ParseUnit(pending.units[pending.next]);
    TCall call;
    if (!unit) {
      call.Fail(-102);
    } else {
      call.query = unit->query;
      call.params = SplitParams(unit->params);
      if (!RunUnit(pending, *unit, call)) return false;
    }
    if (call.error != 0) {
      errors_.Push(call.error);
    } else if (call.query) {
      pending.replies.push_back(std::move(call.reply));
    }
    ++pending.next;
    pending.resumed = false;
  }
  if (!pending.replies.empty()) replies_.push_back(Join(pending.replies, ';'));
  return true;
}

// False when the unit has to wait: it will run again, from the start, once
// the sweep is over.
bool InstrumentCore::RunUnit(TPending& pending, const TProgramUnit& unit, TCall& call) {
  std::vector<TMnemonic> header;
  if (!unit.common) {
    const auto words = SplitHeader(unit.header);
    if (!words) {
      call.Fail(-102);
      return true;
    }
    header = unit.rooted ? std::vector<TMnemonic>{} : pending.path;
    header.insert(header.end(), words->begin(), words->end());
  }
  const std::string commonName = unit.common ? Upper(unit.header) : std::string();
  if (Busy() && HoldsWhileBusy(header, commonName)) return false;
  const THandler* handler = nullptr;
  if (unit.common) {
    const TCommon* common = FindCommon(commonName);
    if (common) handler = unit.query ? &common->query : &common->set;
    if (handler && !*handler) handler = nullptr;
    if (!handler) call.Fail(-113);
  } else {
    const CommandTree::TLookup lookup = tree_.Find(header, unit.query);
    handler = lookup.handler;
    if (!handler) call.Fail(lookup.error);
  }
  if (handler) {
    resumed_ = pending.resumed;
    (*handler)(call);
    resumed_ = false;
    if (call.park) {
      pending.resumed = true;
      return false;
    }
  }
  // The next relative header continues from this one's branch.
  if (!unit.common) pending.path.assign(header.begin(), header.end() - 1);
  return true;
}

std::vector<std::string> InstrumentCore::TakeReplies() {
  std::vector<std::string> replies(std::make_move_iterator(replies_.begin()), std::make_move_iterator(replies_.end()));
  replies_.clear();
  return replies;
}

void InstrumentCore::DeviceClear() {
  engine_.Abort();
  transient_.Abort();
  pending_.clear();
  replies_.clear();
}

void InstrumentCore::NoteReading(double sentVolts) {
  ++readingsTaken_;
  readingVolts_.push_back(sentVolts);
}

void InstrumentCore::KeepReading(std::vector<TReading>& readings, const TReading& reading) const {
  const auto most = static_cast<std::size_t>(facts_.largestCount);
  if (readings.size() >= most) readings.erase(readings.begin(), readings.begin() + static_cast<long>(most / 2));
  readings.push_back(reading);
}

void InstrumentCore::ClearCounts() {
  readingsTaken_ = 0;
  readingVolts_.clear();
}

void InstrumentCore::AddListCommands(std::vector<double>& list, std::size_t& sweepRanging,
                                     std::vector<std::string_view> ranging) {
  const auto take = [this, &list](bool append) {
    return [this, &list, append](TCall& call) {
      std::vector<double> levels;
      const auto perCommand = static_cast<std::size_t>(facts_.listPerCommand);
      if (!NumberListParam(call, facts_.largestCurrent, perCommand, levels)) return;
      const std::size_t kept = append ? list.size() : 0;
      if (kept + levels.size() > static_cast<std::size_t>(facts_.largestList)) {
        call.Fail(-223);
        return;
      }
      if (!append) list.clear();
      list.insert(list.end(), levels.begin(), levels.end());
    };
  };
  tree_.Add("[:SOURce#]:LIST:CURRent", take(false), [&list](TCall& call) {
    if (!NoParams(call)) return;
    std::vector<std::string> levels;
    for (const double level : list) levels.push_back(Nr3(level));
    call.Reply(Join(levels, ','));
  });
  tree_.Add("[:SOURce#]:LIST:CURRent:APPend", take(true), nullptr);
  tree_.Add("[:SOURce#]:LIST:CURRent:POINts", nullptr, [&list](TCall& call) {
    if (NoParams(call)) call.Reply(Nr1(static_cast<long>(list.size())));
  });
  tree_.Add(
      "[:SOURce#]:SWEep:RANGing",
      [&sweepRanging, ranging](TCall& call) {
        std::size_t choice = 0;
        if (ChoiceParam(call, ranging, choice)) sweepRanging = choice;
      },
      [&sweepRanging, ranging](TCall& call) {
        if (NoParams(call)) call.Reply(ShortForm(ranging[sweepRanging]));
      });
}

void InstrumentCore::AddFormatCommands(std::string elementsPath, std::vector<std::string_view> names, int& elements) {
  tree_.Add(
      std::move(elementsPath),
      [names, &elements](TCall& call) {
        if (call.params.empty()) {
          call.Fail(-109);
          return;
        }
        int chosen = 0;
        for (const std::string& param : call.params) {
          const auto element = MatchKeyword(param, names);
          if (!element) {
            call.Fail(-141);
            return;
          }
          chosen |= 1 << *element;
        }
        elements = chosen;
      },
      [names, &elements](TCall& call) {
        if (!NoParams(call)) return;
        std::vector<std::string> given;
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (elements & (1 << i)) given.push_back(ShortForm(names[i]));
        }
        call.Reply(Join(given, ','));
      });
  tree_.Add(
      ":FORMat[:DATA]",
      [](TCall& call) {
        std::size_t choice = 0;
        ChoiceParam(call, {"ASCii"}, choice);
      },
      [](TCall& call) {
        if (NoParams(call)) call.Reply("ASC");
      });
}

}  // namespace galvo::smusim
