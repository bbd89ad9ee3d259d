// The B2900 command set's table, its trigger, reading, buffer and system
// subsystems, spelled as the command reference prints them ([c] is the
// channel suffix, 1 here).

#include <algorithm>
#include <cmath>
#include <utility>

#include "B2900Instrument.h"
#include "ScpiParam.h"

namespace galvo::smusim {
namespace {

std::string Bool(bool value) { return value ? "1" : "0"; }

const std::vector<std::string_view> kSources = {"AINT", "BUS",   "TIMer", "INT1",  "INT2",  "LAN",  "EXT1",
                                                "EXT2", "EXT3",  "EXT4",  "EXT5",  "EXT6",  "EXT7", "EXT8",
                                                "EXT9", "EXT10", "EXT11", "EXT12", "EXT13", "EXT14"};

EventSource SourceOf(std::size_t choice) {
  return choice == 0   ? EventSource::Immediate
         : choice == 1 ? EventSource::Bus
         : choice == 2 ? EventSource::Timer
                       : EventSource::Never;
}

// Commands that take a channel list refuse a channel they do not have.
THandler WithChannels(THandler handler) {
  return [handler = std::move(handler)](TCall& call) {
    if (StripChannelList(call)) handler(call);
  };
}

}  // namespace

void B2900Instrument::AddLayerCommands(std::string_view layerNode, std::string_view action, bool trigger) {
  const std::string base =
      std::string(layerNode) +
      (action == "ALL" ? "[:ALL]" : std::string(":") + (action == "ACQ" ? "ACQuire" : "TRANsient"));
  const std::string actionKey(action);
  const auto layerOf = [trigger](TB2900Layers& layers) -> TLayer& { return trigger ? layers.trigger : layers.arm; };
  tree_.Add(
      base + ":SOURce[:SIGNal]",
      [this, actionKey, trigger, layerOf](TCall& call) {
        std::size_t choice = 0;
        if (!ChoiceParam(call, kSources, choice)) return;
        for (TB2900Layers* layers : LayersOf(actionKey)) {
          layerOf(*layers).source = SourceOf(choice);
          (trigger ? layers->triggerSource : layers->armSource) = choice;
        }
      },
      [this, actionKey, trigger](TCall& call) {
        if (!NoParams(call)) return;
        const TB2900Layers& layers = *LayersOf(actionKey).front();
        call.Reply(ShortForm(kSources[trigger ? layers.triggerSource : layers.armSource]));
      });
  const TNumberRule countRule{1, static_cast<double>(facts_.largestCount), 1, false, true};
  tree_.Add(
      base + ":COUNt",
      [this, actionKey, layerOf, countRule](TCall& call) {
        double count = 0.0;
        if (!NumberParam(call, countRule, count)) return;
        for (TB2900Layers* layers : LayersOf(actionKey)) {
          layerOf(*layers).count = count == kInfinite ? 0 : std::lround(count);
        }
      },
      [this, actionKey, layerOf](TCall& call) {
        if (!NoParams(call)) return;
        const long count = layerOf(*LayersOf(actionKey).front()).count;
        call.Reply(count <= 0 ? "2147483647" : Nr1(count));
      });
  const TNumberRule timerRule{facts_.smallestTriggerTimer, facts_.largestTriggerTimer, facts_.smallestTriggerTimer};
  const TNumberRule delayRule{0.0, 100.0, 0.0};
  for (auto [node, isTimer] : {std::pair{":TIMer", true}, std::pair{":DELay", false}}) {
    const TNumberRule rule = isTimer ? timerRule : delayRule;
    tree_.Add(
        base + node,
        [this, actionKey, layerOf, rule, isTimer = isTimer](TCall& call) {
          double seconds = 0.0;
          if (!NumberParam(call, rule, seconds)) return;
          for (TB2900Layers* layers : LayersOf(actionKey))
            (isTimer ? layerOf(*layers).timer : layerOf(*layers).delay) = seconds;
        },
        [this, actionKey, layerOf, rule, isTimer = isTimer](TCall& call) {
          const TLayer& layer = layerOf(*LayersOf(actionKey).front());
          NumberQuery(call, rule, isTimer ? layer.timer : layer.delay);
        });
  }
}

void B2900Instrument::AddTriggerCommands() {
  for (std::string_view action : {"ACQ", "TRAN", "ALL"}) {
    AddLayerCommands(":ARM#", action, false);
    AddLayerCommands(":TRIGger#", action, true);
  }
  // One :INITiate starts both actions at one moment.
  tree_.Add(":INITiate[:IMMediate][:ALL]", WithChannels([this](TCall& call) {
              if (!NoParams(call)) return;
              if (engine_.Running() || transient_.Running()) {
                call.Fail(-213);
                return;
              }
              if (StartTransient(call)) StartAcquisition(call, false);
            }),
            nullptr);
  tree_.Add(":INITiate[:IMMediate]:ACQuire", WithChannels([this](TCall& call) {
              if (NoParams(call)) StartAcquisition(call, false);
            }),
            nullptr);
  tree_.Add(":INITiate[:IMMediate]:TRANsient", WithChannels([this](TCall& call) {
              if (NoParams(call)) StartTransient(call);
            }),
            nullptr);
  for (std::string_view pattern : {":ABORt[:ALL]", ":ABORt:ACQuire", ":ABORt:TRANsient"}) {
    const bool acquisition = pattern.find("TRAN") == std::string_view::npos;
    const bool transient = pattern.find("ACQ") == std::string_view::npos;
    tree_.Add(pattern, WithChannels([this, acquisition, transient](TCall& call) {
                if (!NoParams(call)) return;
                if (acquisition) {
                  engine_.Abort();
                  spotRunning_ = false;
                }
                if (transient) transient_.Abort();
              }),
              nullptr);
  }
}

void B2900Instrument::AddReadingCommands() {
  // Element -1 is every element :FORMat:ELEMents:SENSe chose.
  const std::pair<std::string_view, int> elements[] = {{"", -1},           {":VOLTage", 0}, {":CURRent", 1},
                                                       {":RESistance", 2}, {":TIME", 3},    {":STATus", 4},
                                                       {":SOURce", 5}};
  for (auto [node, element] : elements) {
    const std::string tail(node);
    // FETCh? answers from the last acquisition, READ? runs one first; ARRay
    // gives every reading, SCALar the latest.
    tree_.Add(":FETCh:ARRay" + tail, nullptr, [this, element = element](TCall& call) {
      if (StripChannelList(call) && NoParams(call)) call.Reply(FormatAll(lastAcquisition_, false, element));
    });
    tree_.Add(":FETCh[:SCALar]" + tail, nullptr, [this, element = element](TCall& call) {
      if (StripChannelList(call) && NoParams(call)) call.Reply(FormatLatest(lastAcquisition_, element));
    });
    tree_.Add(":READ:ARRay" + tail, nullptr,
              [this, element = element](TCall& call) { AcquireAndAnswer(call, false, element, true); });
    tree_.Add(":READ[:SCALar]" + tail, nullptr,
              [this, element = element](TCall& call) { AcquireAndAnswer(call, false, element, false); });
    const bool direct = element == 0 || element == 1;
    tree_.Add(":MEASure" + tail + (direct ? "[:DC]" : ""), nullptr,
              [this, element = element](TCall& call) { AcquireAndAnswer(call, true, element, false); });
  }
  AddFormatCommands(":FORMat:ELEMents:SENSe", {"VOLTage", "CURRent", "RESistance", "TIME", "STATus", "SOURce"},
                    settings_.elements);
}

void B2900Instrument::AddTraceCommands() {
  const auto storageActive = [this](TCall& call) {
    if (settings_.bufferNext) call.Fail(-221);
    return settings_.bufferNext;
  };
  tree_.Add(":TRACe#:DATA", nullptr, [this](TCall& call) {
    std::size_t offset = 0;
    std::size_t size = buffer_.size();
    if (call.params.size() > 2) {
      call.Fail(-108);
      return;
    }
    for (std::size_t i = 0; i < call.params.size(); ++i) {
      const auto value = ParseDecimal(call.params[i]);
      if (!value || *value < 0 || *value > static_cast<double>(facts_.bufferPoints)) {
        call.Fail(value ? -222 : -104);
        return;
      }
      (i == 0 ? offset : size) = static_cast<std::size_t>(*value);
    }
    if (offset > buffer_.size()) {
      call.Fail(-222);
      return;
    }
    if (call.params.size() < 2) size = buffer_.size() - offset;
    size = std::min(size, buffer_.size() - offset);
    const std::vector<TReading> part(buffer_.begin() + static_cast<long>(offset),
                                     buffer_.begin() + static_cast<long>(offset + size));
    call.Reply(FormatAll(part, true, -1));
  });
  tree_.Add(
      ":TRACe#:CLEar",
      [this, storageActive](TCall& call) {
        if (NoParams(call) && !storageActive(call)) buffer_.clear();
      },
      nullptr);
  const TNumberRule pointsRule{1, static_cast<double>(facts_.bufferPoints), static_cast<double>(facts_.bufferPoints)};
  tree_.Add(
      ":TRACe#:POINts",
      [this, pointsRule, storageActive](TCall& call) {
        double points = 0.0;
        if (NumberParam(call, pointsRule, points) && !storageActive(call))
          settings_.bufferPoints = static_cast<int>(std::lround(points));
      },
      [this, pointsRule](TCall& call) { NumberQuery(call, pointsRule, settings_.bufferPoints, true); });
  tree_.Add(":TRACe#:POINts:ACTual", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Nr1(static_cast<long>(buffer_.size())));
  });
  tree_.Add(":TRACe#:FREE", nullptr, [this](TCall& call) {
    if (NoParams(call))
      call.Reply(Nr1(settings_.bufferPoints - static_cast<long>(buffer_.size())) + "," + Nr1(settings_.bufferPoints));
  });
  tree_.Add(
      ":TRACe#:FEED",
      [storageActive](TCall& call) {
        std::size_t choice = 0;
        if (ChoiceParam(call, {"SENSe"}, choice)) storageActive(call);
      },
      [](TCall& call) {
        if (NoParams(call)) call.Reply("SENS");
      });
  tree_.Add(
      ":TRACe#:FEED:CONTrol",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (ChoiceParam(call, {"NEXT", "NEVer"}, choice)) settings_.bufferNext = choice == 0;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.bufferNext ? "NEXT" : "NEV");
      });
  tree_.Add(
      ":TRACe#:TSTamp:FORMat",
      [this](TCall& call) {
        std::size_t choice = 0;
        if (ChoiceParam(call, {"ABSolute", "DELTa"}, choice)) settings_.bufferDelta = choice == 1;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(settings_.bufferDelta ? "DELT" : "ABS");
      });
}

void B2900Instrument::AddSystemCommands() {
  tree_.Add(":SYSTem:ERRor[:NEXT]", nullptr, [this](TCall& call) {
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
        transient_.Abort();
        Reset();
      },
      nullptr);
  tree_.Add(
      ":SYSTem:LFRequency",
      [this](TCall& call) {
        double hertz = 0.0;
        if (!NumberParam(call, TNumberRule{50.0, 60.0, 50.0}, hertz)) return;
        if (hertz != 50.0 && hertz != 60.0) {
          call.Fail(-222);
          return;
        }
        options_.lineFrequency = hertz;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Nr1(std::lround(options_.lineFrequency)));
      });
  tree_.Add(":SYSTem:TIME:TIMer:COUNt", nullptr, [this](TCall& call) {
    if (NoParams(call)) call.Reply(Nr3(Now() - timeZero_));
  });
  tree_.Add(
      ":SYSTem:TIME:TIMer:COUNt:RESet[:IMMediate]",
      [this](TCall& call) {
        if (NoParams(call)) timeZero_ = Now();
      },
      nullptr);
  tree_.Add(
      ":SYSTem:TIME:TIMer:COUNt:RESet:AUTO",
      [this](TCall& call) {
        bool on = false;
        if (BoolParam(call, on)) settings_.timerResetAuto = on;
      },
      [this](TCall& call) {
        if (NoParams(call)) call.Reply(Bool(settings_.timerResetAuto));
      });
}

}  // namespace galvo::smusim
