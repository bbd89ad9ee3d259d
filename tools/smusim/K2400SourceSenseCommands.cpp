// The 2400 command set's table, its source, output and sense subsystems:
// each header spelled as the manual prints it, with its handlers.

#include <algorithm>
#include <cmath>
#include <utility>

#include "K2400Instrument.h"
#include "ScpiParam.h"

namespace galvo::smusim {
namespace {

std::string Bool(bool value) { return value ? "1" : "0"; }

}  // namespace

void K2400Instrument::AddNumber(std::string_view pattern, const TNumberRule& rule, double TK2400Settings::*field) {
  tree_.Add(
      pattern,
      [this, rule, field](TCall& call) {
        double value = 0.0;
        if (NumberParam(call, rule, value)) settings_.*field = value;
      },
      [this, rule, field](TCall& call) { NumberQuery(call, rule, settings_.*field); });
}

void K2400Instrument::AddBool(std::string_view pattern, bool TK2400Settings::*field) {
  tree_.Add(
      pattern,
      [this, field](TCall& call) {
        bool value = false;
        if (BoolParam(call, value)) settings_.*field = value;
      },
      [this, field](TCall& call) {
        if (NoParams(call)) call.Reply(Bool(settings_.*field));
      });
}

void K2400Instrument::AddSourceCommands() {
  tree_.Add(
      "[:SOURce#]:FUNCtion[:MODE]",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (!ChoiceParam(call, {"VOLTage", "CURRent"}, choice)) return;
        settings_.sourceCurrent = choice == 1;
        // The cell takes current only from the current source.
        terminals_.SetLevel(Now(), settings_.sourceCurrent ? settings_.currentLevel : 0.0);
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.sourceCurrent ? "CURR" : "VOLT");
      });
  const TNumberRule currentRule{-facts_.largestCurrent, facts_.largestCurrent, 0.0};
  tree_.Add(
      "[:SOURce#]:CURRent[:LEVel][:IMMediate][:AMPLitude]",
      [this, currentRule](TCall& call) {
        double amperes = 0.0;
        if (!NumberParam(call, currentRule, amperes)) return;
        // A fixed range takes levels up to 105 % of itself.
        if (!settings_.currentAutoRange && std::fabs(amperes) > 1.05 * settings_.currentRange * (1 + 1e-9)) {
          call.Fail(-222);
          return;
        }
        settings_.currentLevel = amperes;
        if (settings_.currentAutoRange) settings_.currentRange = RangeFor(facts_.currentRanges, amperes);
        if (settings_.sourceCurrent) terminals_.SetLevel(Now(), amperes);
      },
      [this, currentRule](TCall& call) { NumberQuery(call, currentRule, settings_.currentLevel); });
  const TNumberRule rangeRule{-facts_.largestCurrent, facts_.largestCurrent, 100e-6};
  tree_.Add(
      "[:SOURce#]:CURRent:RANGe",
      [this, rangeRule](TCall& call) {
        double amperes = 0.0;
        if (!NumberParam(call, rangeRule, amperes)) return;
        const double range = RangeFor(facts_.currentRanges, amperes);
        if (std::fabs(settings_.currentLevel) > 1.05 * range * (1 + 1e-9)) {
          call.Fail(-221);
          return;
        }
        settings_.currentRange = range;
        settings_.currentAutoRange = false;
      },
      [this, rangeRule](TCall& call) { NumberQuery(call, rangeRule, settings_.currentRange); });
  AddBool("[:SOURce#]:CURRent:RANGe:AUTO", &TK2400Settings::currentAutoRange);
  // FIXed, LIST or SWEep in the manual; the staircase sweep is not
  // simulated, nor a voltage list, so they are refused rather than run wrongly.
  tree_.Add(
      "[:SOURce#]:CURRent:MODE",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (ChoiceParam(call, {"FIXed", "LIST"}, choice)) settings_.currentList = choice == 1;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.currentList ? "LIST" : "FIX");
      });
  tree_.Add(
      "[:SOURce#]:VOLTage:MODE",
      [](TCall& call) {
        std::size_t choice = 0;
        ChoiceParam(call, {"FIXed"}, choice);
      },
      [](TCall& call) {
        if (NoParams(call)) call.Reply("FIX");
      });
  // The sweep ranging choices in the order the manual gives them.
  AddListCommands(settings_.list, settings_.sweepRanging, {"BEST", "AUTO", "FIXed"});
  const TNumberRule voltageRule{-facts_.largestCompliance, facts_.largestCompliance, 0.0};
  tree_.Add(
      "[:SOURce#]:VOLTage[:LEVel][:IMMediate][:AMPLitude]",
      [this, voltageRule](TCall& call) {
        double volts = 0.0;
        if (NumberParam(call, voltageRule, volts)) settings_.voltageLevel = volts;
      },
      [this, voltageRule](TCall& call) { NumberQuery(call, voltageRule, settings_.voltageLevel); });
  AddNumber("[:SOURce#]:VOLTage:RANGe", TNumberRule{-210.0, 210.0, 20.0}, &TK2400Settings::voltageRange);
  AddBool("[:SOURce#]:VOLTage:RANGe:AUTO", &TK2400Settings::voltageAutoRange);
  AddNumber("[:SOURce#]:DELay", TNumberRule{0.0, 9999.999, 0.0}, &TK2400Settings::sourceDelay);
  AddBool("[:SOURce#]:DELay:AUTO", &TK2400Settings::sourceDelayAuto);
  tree_.Add(
      "[:SOURce#]:CLEar[:IMMediate]",
      [this](TCall& call) {
        if (NoParams(call)) SwitchOutput(false);
      },
      nullptr);
  AddBool("[:SOURce#]:CLEar:AUTO", &TK2400Settings::autoOff);
  tree_.Add(
      "[:SOURce#]:CLEar:AUTO:MODE",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (ChoiceParam(call, {"ALWays", "TCOunt"}, choice)) settings_.autoOffTriggerCount = choice == 1;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.autoOffTriggerCount ? "TCO" : "ALW");
      });
  tree_.Add(
      ":OUTPut#[:STATe]",
      [this](TCall& call) {
        bool on = false;
        if (BoolParam(call, on)) SwitchOutput(on);
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Bool(terminals_.On()));
      });
  tree_.Add(
      ":ROUTe:TERMinals",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (ChoiceParam(call, {"FRONt", "REAR"}, choice)) settings_.frontTerminals = choice == 0;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.frontTerminals ? "FRON" : "REAR");
      });
}

void K2400Instrument::SetFunctions(TCall& call, bool on) {
  if (call.params.empty()) {
    call.Fail(-109);
    return;
  }
  std::vector<std::size_t> chosen;
  for (const std::string& param : call.params) {
    const auto name = ParseQuoted(param);
    if (!name) {
      call.Fail(-104);
      return;
    }
    const auto colon = name->find(':');
    const std::string base = name->substr(0, colon);
    const std::string tail = colon == std::string::npos ? std::string() : name->substr(colon + 1);
    const auto function = MatchKeyword(base, {"VOLTage", "CURRent", "RESistance"});
    if (!function || (!tail.empty() && (*function == 2 || !KeywordMatches(tail, "DC")))) {
      call.Fail(-141);
      return;
    }
    chosen.push_back(*function);
  }
  bool* flags[] = {&settings_.senseVoltage, &settings_.senseCurrent, &settings_.senseResistance};
  // Without concurrent measurement only one function is on at a time.
  if (on && !settings_.concurrent) {
    for (bool* flag : flags) *flag = false;
    *flags[chosen.back()] = true;
    return;
  }
  for (std::size_t function : chosen) *flags[function] = on;
}

void K2400Instrument::AddSenseCommands() {
  tree_.Add(
      "[:SENSe#]:FUNCtion:CONCurrent",
      [this](TCall& call) {
        bool on = false;
        if (!BoolParam(call, on)) return;
        settings_.concurrent = on;
        if (!on && settings_.senseVoltage) settings_.senseCurrent = settings_.senseResistance = false;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Bool(settings_.concurrent));
      });
  tree_.Add(
      "[:SENSe#]:FUNCtion[:ON]", [this](TCall& call) { SetFunctions(call, true); },
      [this](TCall& call) {
        if (!NoParams(call)) return;
        std::vector<std::string> on;
        if (settings_.senseVoltage) on.emplace_back("\"VOLT:DC\"");
        if (settings_.senseCurrent) on.emplace_back("\"CURR:DC\"");
        if (settings_.senseResistance) on.emplace_back("\"RES\"");
        call.Reply(Join(on, ','));
      });
  tree_.Add(
      "[:SENSe#]:FUNCtion:OFF", [this](TCall& call) { SetFunctions(call, false); }, nullptr);
  tree_.Add(
      "[:SENSe#]:FUNCtion:OFF:ALL",
      [this](TCall& call) {
        if (NoParams(call)) settings_.senseVoltage = settings_.senseCurrent = settings_.senseResistance = false;
      },
      nullptr);
  tree_.Add(
      "[:SENSe#]:FUNCtion[:ON]:ALL",
      [this](TCall& call) {
        if (NoParams(call)) settings_.senseVoltage = settings_.senseCurrent = settings_.senseResistance = true;
      },
      nullptr);
  tree_.Add(
      "[:SENSe#]:VOLTage[:DC]:PROTection[:LEVel]",
      [this](TCall& call) {
        double volts = 0.0;
        if (!NumberParam(call, TNumberRule{-210.0, 210.0, 21.0}, volts)) return;
        // Not below 0.1 % of the lowest measure range.
        settings_.voltageCompliance = std::max(std::fabs(volts), 0.2e-3);
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{0.2e-3, 210.0, 21.0}, settings_.voltageCompliance);
      });
  tree_.Add("[:SENSe#]:VOLTage[:DC]:PROTection:TRIPped", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Bool(tripped_ && settings_.sourceCurrent));
  });
  tree_.Add(
      "[:SENSe#]:CURRent[:DC]:PROTection[:LEVel]",
      [this](TCall& call) {
        double amperes = 0.0;
        if (NumberParam(call, TNumberRule{-1.05, 1.05, 105e-6}, amperes))
          settings_.currentCompliance = std::max(std::fabs(amperes), 1e-9);
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{1e-9, 1.05, 105e-6}, settings_.currentCompliance);
      });
  tree_.Add("[:SENSe#]:CURRent[:DC]:PROTection:TRIPped", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Bool(tripped_ && !settings_.sourceCurrent));
  });
  tree_.Add(
      "[:SENSe#]:VOLTage[:DC]:RANGe[:UPPer]",
      [this](TCall& call) {
        double volts = 0.0;
        if (!NumberParam(call, TNumberRule{-210.0, 210.0, 21.0}, volts)) return;
        settings_.measureRange = RangeFor(facts_.voltageRanges, volts);
        settings_.measureAutoRange = false;
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{0.2, 200.0, 20.0}, settings_.measureRange);
      });
  AddBool("[:SENSe#]:VOLTage[:DC]:RANGe:AUTO", &TK2400Settings::measureAutoRange);
  // One integration time for every function.
  for (std::string_view pattern :
       {"[:SENSe#]:VOLTage[:DC]:NPLCycles", "[:SENSe#]:CURRent[:DC]:NPLCycles", "[:SENSe#]:RESistance:NPLCycles"}) {
    AddNumber(pattern, TNumberRule{0.01, 10.0, 1.0}, &TK2400Settings::nplc);
  }
}

}  // namespace galvo::smusim
