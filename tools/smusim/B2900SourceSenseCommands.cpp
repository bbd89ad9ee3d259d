// The B2900 command set's table, its source, output and sense subsystems,
// spelled as the command reference prints them ([c] is the channel suffix, 1
// here).

#include <algorithm>
#include <cmath>
#include <utility>

#include "B2900Instrument.h"
#include "ScpiParam.h"

namespace galvo::smusim {
namespace {

std::string Bool(bool value) { return value ? "1" : "0"; }

}  // namespace

void B2900Instrument::AddSourceCommands() {
  tree_.Add(
      "[:SOURce#]:FUNCtion:MODE",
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
        if (!settings_.currentAutoRange && std::fabs(amperes) > 1.01 * settings_.currentRange) {
          call.Fail(-222);
          return;
        }
        settings_.currentLevel = amperes;
        if (settings_.currentAutoRange) settings_.currentRange = RangeFor(facts_.currentRanges, amperes);
        if (settings_.sourceCurrent) terminals_.SetLevel(Now(), amperes);
      },
      [this, currentRule](TCall& call) { NumberQuery(call, currentRule, settings_.currentLevel); });
  tree_.Add(
      "[:SOURce#]:CURRent:RANGe",
      [this](TCall& call) {
        double amperes = 0.0;
        if (!NumberParam(call, TNumberRule{-facts_.largestCurrent, facts_.largestCurrent, 1e-4}, amperes)) return;
        settings_.currentRange = RangeFor(facts_.currentRanges, amperes);
        settings_.currentAutoRange = false;
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{facts_.currentRanges.front(), facts_.currentRanges.back(), 1e-4},
                    settings_.currentRange);
      });
  tree_.Add(
      "[:SOURce#]:CURRent:RANGe:AUTO",
      [this](TCall& call) {
        bool on = false;
        if (BoolParam(call, on)) settings_.currentAutoRange = on;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Bool(settings_.currentAutoRange));
      });
  tree_.Add(
      "[:SOURce#]:CURRent:MODE",
      [this](TCall& call) {
        // The staircase sweep is not simulated: it is refused.
        std::size_t choice = 0;
        if (!ChoiceParam(call, {"FIXed", "LIST"}, choice)) return;
        settings_.currentList = choice == 1;
        // Back to the fixed level from wherever a list left the source.
        if (!settings_.currentList && settings_.sourceCurrent) terminals_.SetLevel(Now(), settings_.currentLevel);
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.currentList ? "LIST" : "FIX");
      });
  // The sweep ranging choices in the order the manual gives them.
  AddListCommands(settings_.list, settings_.sweepRanging, {"BEST", "FIXed", "AUTO"});
  const TNumberRule voltageRule{-facts_.largestCompliance, facts_.largestCompliance, 0.0};
  tree_.Add(
      "[:SOURce#]:VOLTage[:LEVel][:IMMediate][:AMPLitude]",
      [this, voltageRule](TCall& call) {
        double volts = 0.0;
        if (NumberParam(call, voltageRule, volts)) settings_.voltageLevel = volts;
      },
      [this, voltageRule](TCall& call) { NumberQuery(call, voltageRule, settings_.voltageLevel); });
  tree_.Add(
      ":OUTPut#[:STATe]",
      [this](TCall& call) {
        bool on = false;
        if (BoolParam(call, on)) SwitchOutput(on);
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Bool(terminals_.On()));
      });
  for (auto [pattern, field] : {std::pair{":OUTPut#:OFF:AUTO", &TB2900Settings::offAuto},
                                std::pair{":OUTPut#:ON:AUTO", &TB2900Settings::onAuto},
                                std::pair{":SENSe#:REMote", &TB2900Settings::remoteSense},
                                std::pair{":SENSe#:VOLTage[:DC]:RANGe:AUTO", &TB2900Settings::measureAutoRange}}) {
    tree_.Add(
        pattern,
        [this, field = field](TCall& call) {
          bool on = false;
          if (BoolParam(call, on)) settings_.*field = on;
        },
        [this, field = field](TCall& call) {
          if (NoParams(call)) call.Reply(Bool(settings_.*field));
        });
  }
}

void B2900Instrument::AddSenseCommands() {
  const auto setFunctions = [this](bool on) {
    return [this, on](TCall& call) {
      if (call.params.empty()) {
        call.Fail(-109);
        return;
      }
      std::vector<std::size_t> chosen;
      for (const std::string& param : call.params) {
        const auto name = ParseQuoted(param);
        const auto function = name ? MatchKeyword(*name, {"VOLTage", "CURRent", "RESistance"}) : std::nullopt;
        if (!function) {
          call.Fail(name ? -141 : -104);
          return;
        }
        chosen.push_back(*function);
      }
      bool* flags[] = {&settings_.senseVoltage, &settings_.senseCurrent, &settings_.senseResistance};
      for (std::size_t function : chosen) *flags[function] = on;
    };
  };
  tree_.Add(":SENSe#:FUNCtion[:ON]", setFunctions(true), [this](TCall& call) {
    if (!NoParams(call)) return;
    std::vector<std::string> on;
    if (settings_.senseVoltage) on.emplace_back("\"VOLT\"");
    if (settings_.senseCurrent) on.emplace_back("\"CURR\"");
    if (settings_.senseResistance) on.emplace_back("\"RES\"");
    call.Reply(Join(on, ','));
  });
  tree_.Add(":SENSe#:FUNCtion:OFF", setFunctions(false), nullptr);
  tree_.Add(
      ":SENSe#:VOLTage[:DC]:PROTection[:LEVel]",
      [this](TCall& call) {
        double volts = 0.0;
        if (NumberParam(call, TNumberRule{-210.0, 210.0, 2.0}, volts)) settings_.voltageCompliance = std::fabs(volts);
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{0.0, 210.0, 2.0}, settings_.voltageCompliance);
      });
  tree_.Add(":SENSe#:VOLTage[:DC]:PROTection:TRIPped", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Bool(tripped_ && settings_.sourceCurrent));
  });
  tree_.Add(
      ":SENSe#:CURRent[:DC]:PROTection[:LEVel]",
      [this](TCall& call) {
        double amperes = 0.0;
        if (NumberParam(call, TNumberRule{-facts_.largestCurrent, facts_.largestCurrent, 1e-4}, amperes))
          settings_.currentCompliance = std::max(std::fabs(amperes), 1e-12);
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{0.0, facts_.largestCurrent, 1e-4}, settings_.currentCompliance);
      });
  tree_.Add(
      ":SENSe#:VOLTage[:DC]:RANGe[:UPPer]",
      [this](TCall& call) {
        double volts = 0.0;
        if (!NumberParam(call, TNumberRule{-210.0, 210.0, 2.0}, volts)) return;
        settings_.measureRange = RangeFor(facts_.voltageRanges, volts);
        settings_.measureAutoRange = false;
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{0.2, 200.0, 2.0}, settings_.measureRange);
      });
  // Integration: NPLC and aperture are two views of one setting, and a value
  // beyond the limits is taken as the limit.
  const auto nplcRule = [this] {
    const bool sixty = options_.lineFrequency > 55.0;
    return TNumberRule{sixty ? 4.8e-4 : 4e-4, sixty ? 120.0 : 100.0, 0.1, true};
  };
  const auto apertureRule = [this] { return TNumberRule{8e-6, 2.0, 0.1 / options_.lineFrequency, true}; };
  for (std::string_view function : {"VOLTage[:DC]", "CURRent[:DC]", "RESistance"}) {
    const std::string base = std::string(":SENSe#:") + std::string(function);
    tree_.Add(
        base + ":NPLCycles",
        [this, nplcRule](TCall& call) {
          double nplc = 0.0;
          if (NumberParam(call, nplcRule(), nplc)) settings_.nplc = nplc;
        },
        [this, nplcRule](TCall& call) { NumberQuery(call, nplcRule(), settings_.nplc); });
    tree_.Add(
        base + ":APERture",
        [this, apertureRule](TCall& call) {
          double seconds = 0.0;
          if (NumberParam(call, apertureRule(), seconds)) settings_.nplc = seconds * options_.lineFrequency;
        },
        [this, apertureRule](TCall& call) {
          NumberQuery(call, apertureRule(), settings_.nplc / options_.lineFrequency);
        });
  }
}

}  // namespace galvo::smusim
