// The 2400 command set's table, its system, trigger, reading and buffer
// subsystems: each header spelled as the manual prints it, with its handlers.

#include <algorithm>
#include <cmath>
#include <utility>

#include "K2400Instrument.h"
#include "ScpiParam.h"

namespace galvo::smusim {
namespace {

std::string Bool(bool value) { return value ? "1" : "0"; }

}  // namespace

void K2400Instrument::AddSystemCommands() {
  tree_.Add(":SYSTem:ERRor[:NEXT]", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(errors_.Next());
  });
  tree_.Add(":STATus:QUEue[:NEXT]", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(errors_.Next());
  });
  tree_.Add(":SYSTem:ERRor:ALL", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(errors_.All());
  });
  tree_.Add(":SYSTem:ERRor:COUNt", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Nr1(errors_.Count()));
  });
  tree_.Add(
      ":SYSTem:PRESet",
      [this](TCall& call) {
        if (!NoParams(call)) return;
        engine_.Abort();
        Reset();
      },
      nullptr);
  tree_.Add(":SYSTem:VERSion", nullptr, [](TCall& call) {
    if (NoParams(call)) call.Reply("1996.0");
  });
  AddBool(":SYSTem:RSENse", &TK2400Settings::remoteSense);
  tree_.Add(
      ":SYSTem:AZERo[:STATe]",
      [this](TCall& call) {
        if (call.params.size() == 1 && KeywordMatches(call.params.front(), "ONCE")) {
          // One zero now, then none.
          settings_.autoZero = false;
          return;
        }
        bool on = false;
        if (BoolParam(call, on)) settings_.autoZero = on;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Bool(settings_.autoZero));
      });
  tree_.Add(
      ":SYSTem:LFRequency",
      [this](TCall& call) {
        double hertz = 0.0;
        if (!NumberParam(call, TNumberRule{50.0, 60.0, 60.0}, hertz)) return;
        if (hertz != 50.0 && hertz != 60.0) {
          call.Fail(-222);
          return;
        }
        options_.lineFrequency = hertz;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Nr1(std::lround(options_.lineFrequency)));
      });
  tree_.Add(":SYSTem:TIME", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Nr3(Now() - timeZero_));
  });
  tree_.Add(
      ":SYSTem:TIME:RESet",
      [this](TCall& call) {
        if (NoParams(call)) timeZero_ = Now();
      },
      nullptr);
  AddBool(":SYSTem:TIME:RESet:AUTO", &TK2400Settings::timeResetAuto);
  tree_.Add(":STATus:MEASurement[:EVENt]", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Nr1(std::exchange(measurementEvents_, 0)));
  });
  tree_.Add(":STATus:MEASurement:CONDition", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Nr1(static_cast<int>(buffer_.size()) >= settings_.bufferPoints ? 512 : 0));
  });
  tree_.Add(
      ":STATus:MEASurement:ENABle",
      [this](TCall& call) {
        double mask = 0.0;
        if (NumberParam(call, TNumberRule{0, 65535, 0}, mask)) settings_.measurementEnable = static_cast<int>(mask);
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Nr1(settings_.measurementEnable));
      });
  tree_.Add(
      ":STATus:PRESet",
      [this](TCall& call) {
        if (NoParams(call)) settings_.measurementEnable = 0;
      },
      nullptr);
}

void K2400Instrument::AddTriggerCommands() {
  const std::vector<std::string_view> armSources = {"IMMediate", "TIMer",  "BUS",    "MANual",
                                                    "TLINk",     "NSTest", "PSTest", "BSTest"};
  tree_.Add(
      ":ARM[:SEQuence#][:LAYer#]:SOURce",
      [this, armSources](TCall& call) {
        std::size_t choice = 0;
        if (!ChoiceParam(call, armSources, choice)) return;
        settings_.armSource = choice;
        settings_.arm.source = choice == 0   ? EventSource::Immediate
                               : choice == 1 ? EventSource::Timer
                               : choice == 2 ? EventSource::Bus
                                             : EventSource::Never;
      },
      [this, armSources](TCall& call) {
        if (NoParams(call)) call.Reply(ShortForm(armSources[settings_.armSource]));
      });
  const auto countCommand = [this](TLayer TK2400Settings::*layer, TLayer TK2400Settings::*other, bool infinite) {
    return [this, layer, other, infinite](TCall& call) {
      double count = 0.0;
      if (!NumberParam(call, TNumberRule{1, 2500, 1, false, infinite}, count)) return;
      const long n = count == kInfinite ? 0 : std::lround(count);
      const long otherCount = (settings_.*other).count;
      if (n > 0 && otherCount > 0 && n * otherCount > facts_.largestCount) {
        call.Fail(-221);
        return;
      }
      (settings_.*layer).count = n;
    };
  };
  tree_.Add(":ARM[:SEQuence#][:LAYer#]:COUNt", countCommand(&TK2400Settings::arm, &TK2400Settings::trigger, true),
            [this](TCall& call) {
              if (!NoParams(call)) return;
              call.Reply(settings_.arm.count <= 0 ? "INF" : Nr1(settings_.arm.count));
            });
  tree_.Add(
      ":ARM[:SEQuence#][:LAYer#]:TIMer",
      [this](TCall& call) {
        double seconds = 0.0;
        if (NumberParam(call, TNumberRule{facts_.smallestTriggerTimer, facts_.largestTriggerTimer, 0.1}, seconds))
          settings_.arm.timer = seconds;
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{facts_.smallestTriggerTimer, facts_.largestTriggerTimer, 0.1},
                    settings_.arm.timer);
      });
  tree_.Add(
      ":TRIGger[:SEQuence#]:SOURce",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (!ChoiceParam(call, {"IMMediate", "TLINk"}, choice)) return;
        settings_.triggerSource = choice;
        settings_.trigger.source = choice == 0 ? EventSource::Immediate : EventSource::Never;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.triggerSource == 0 ? "IMM" : "TLIN");
      });
  tree_.Add(":TRIGger[:SEQuence#]:COUNt", countCommand(&TK2400Settings::trigger, &TK2400Settings::arm, false),
            [this](TCall& call) {
              if (NoParams(call)) call.Reply(Nr1(settings_.trigger.count));
            });
  tree_.Add(
      ":TRIGger[:SEQuence#]:DELay",
      [this](TCall& call) {
        double seconds = 0.0;
        if (NumberParam(call, TNumberRule{0.0, 999.9999, 0.0}, seconds)) settings_.trigger.delay = seconds;
      },
      [this](TCall& call) {
        NumberQuery(call, TNumberRule{0.0, 999.9999, 0.0}, settings_.trigger.delay);
      });
  tree_.Add(
      ":TRIGger:CLEar", [](TCall& call) { NoParams(call); }, nullptr);
}

void K2400Instrument::AddReadingCommands() {
  tree_.Add(
      ":INITiate[:IMMediate]",
      [this](TCall& call) {
        if (NoParams(call)) StartSweep(call);
      },
      nullptr);
  tree_.Add(
      ":ABORt",
      [this](TCall& call) {
        if (!NoParams(call)) return;
        const bool sweeping = engine_.Running();
        engine_.Abort();
        if (settings_.autoOff) terminals_.SwitchOff(Now());
        if (sweeping) BackToBias(Now());
      },
      nullptr);
  tree_.Add(":READ", nullptr, [this](TCall& call) {
    if (NoParams(call)) ReadAndAnswer(call);
  });
  tree_.Add(":FETCh", nullptr, [this](TCall& call) {
    if (!NoParams(call)) return;
    if (lastSweep_.empty()) {
      call.Fail(-230);
      return;
    }
    call.Reply(FormatAll(lastSweep_, false));
  });
  // MEASure? is CONFigure and READ?: the function on, the output on.
  for (std::string_view pattern : {":MEASure[:VOLTage][:DC]", ":MEASure:CURRent[:DC]", ":MEASure:RESistance"}) {
    const bool voltage = pattern.find("VOLT") != std::string_view::npos;
    const bool current = pattern.find("CURR") != std::string_view::npos;
    tree_.Add(pattern, nullptr, [this, voltage, current](TCall& call) {
      if (!NoParams(call)) return;
      if (!Resumed()) {
        settings_.senseVoltage = settings_.senseVoltage || voltage;
        settings_.senseCurrent = settings_.senseCurrent || current;
        settings_.senseResistance = settings_.senseResistance || (!voltage && !current);
        if (!terminals_.On() && !settings_.autoOff) SwitchOutput(true);
      }
      ReadAndAnswer(call);
    });
  }
  AddFormatCommands(":FORMat:ELEMents[:SENSe#]", {"VOLTage", "CURRent", "RESistance", "TIME", "STATus"},
                    settings_.elements);
}

void K2400Instrument::AddTraceCommands() {
  tree_.Add(":TRACe|DATA:DATA", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(FormatAll(buffer_, true));
  });
  tree_.Add(
      ":TRACe|DATA:CLEar",
      [this](TCall& call) {
        if (NoParams(call) && !StorageActive(call)) buffer_.clear();
      },
      nullptr);
  const TNumberRule pointsRule{1, static_cast<double>(facts_.bufferPoints), 100};
  tree_.Add(
      ":TRACe|DATA:POINts",
      [this, pointsRule](TCall& call) {
        double points = 0.0;
        if (!NumberParam(call, pointsRule, points) || StorageActive(call)) return;
        settings_.bufferPoints = static_cast<int>(std::lround(points));
      },
      [this, pointsRule](TCall& call) { NumberQuery(call, pointsRule, settings_.bufferPoints, true); });
  tree_.Add(":TRACe|DATA:POINts:ACTual", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Nr1(static_cast<long>(buffer_.size())));
  });
  tree_.Add(":TRACe|DATA:FREE", nullptr, [this](TCall& call) {
    constexpr long kBytesPerReading = 60;
    const long used = static_cast<long>(buffer_.size()) * kBytesPerReading;
    if (NoParams(call)) call.Reply(Nr1(facts_.bufferPoints * kBytesPerReading - used) + "," + Nr1(used));
  });
  tree_.Add(
      ":TRACe|DATA:FEED",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (!ChoiceParam(call, {"SENSe", "SENSe1"}, choice)) return;
        StorageActive(call);
      },
      [](TCall& call) {
        if (NoParams(call)) call.Reply("SENS");
      });
  tree_.Add(
      ":TRACe|DATA:FEED:CONTrol",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (!ChoiceParam(call, {"NEXT", "NEVer"}, choice)) return;
        settings_.bufferNext = choice == 0;
        // NEXT fills the buffer anew from its start.
        if (settings_.bufferNext) buffer_.clear();
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.bufferNext ? "NEXT" : "NEV");
      });
  tree_.Add(
      ":TRACe|DATA:TSTamp:FORMat",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (ChoiceParam(call, {"ABSolute", "DELTa"}, choice)) settings_.bufferDelta = choice == 1;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.bufferDelta ? "DELT" : "ABS");
      });
}

}  // namespace galvo::smusim
