#include "drivers/smu/SmuModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "drivers/sim/Real48Rounding.h"

namespace galvo {
namespace {

// 10^first ... 10^last amperes: powers of ten, each as its decimal literal.
std::vector<double> Decades(int first, int last) {
  std::vector<double> out;
  for (int e = first; e <= last; ++e) out.push_back(RoundDoubleToReal48(std::pow(10.0, e)));
  return out;
}

std::vector<double> Rounded(std::vector<double> v) {
  for (double& x : v) x = RoundDoubleToReal48(x);
  return v;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "MAKER,MODEL,SERIAL,FIRMWARE": the second field, or all of a reply
// without commas.
std::string_view ModelField(std::string_view idn) {
  const auto first = idn.find(',');
  if (first == std::string_view::npos) return idn;
  const auto second = idn.find(',', first + 1);
  std::string_view field =
      idn.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  return field;
}

TSmuModel K2400Model(std::string name, double maxAmps, std::vector<double> volts, double compliance,
                     int smallestDecade = -6) {
  TSmuModel m;
  m.name = std::move(name);
  m.family = SmuFamily::K2400;
  m.currentRanges = Decades(smallestDecade, 0);
  if (maxAmps > 1.0) m.currentRanges.push_back(RoundDoubleToReal48(maxAmps));
  m.voltageRanges = Rounded(std::move(volts));
  m.maxCompliance = compliance;
  // Its manual: up to 100 levels a command, appended up to 2500 in all.
  m.listLevels = 2500;
  return m;
}

TSmuModel B2900Model(std::string name, int smallestDecade) {
  TSmuModel m;
  m.name = std::move(name);
  m.family = SmuFamily::B2900;
  m.currentRanges = Decades(smallestDecade, 0);
  m.currentRanges.push_back(RoundDoubleToReal48(1.5));
  m.currentRanges.push_back(RoundDoubleToReal48(3.0));
  m.voltageRanges = Rounded({0.2, 2.0, 20.0, 200.0});
  m.maxCompliance = 210.0;
  m.bufferReadings = 100000;
  m.minNplc = 4e-4;  // the shortest aperture, 8 us, at 50 Hz
  m.maxNplc = 10.0;
  m.minTimerSeconds = 2e-5;
  // Its command reference: a list of at most 2500 levels.
  m.listLevels = 2500;
  // The source and the acquisition run on timers of their own: the reading
  // waits a moment so that it follows its level, whichever timer fires first.
  m.listReadingDelay = 2e-5;
  return m;
}

}  // namespace

std::optional<SmuFamily> FamilyFromIdentity(std::string_view idn) {
  const std::string up = Upper(ModelField(idn));
  if (up.rfind("MODEL 24", 0) == 0) return SmuFamily::K2400;
  if (up.rfind("B29", 0) == 0) return SmuFamily::B2900;
  return std::nullopt;
}

TSmuModel ModelFor(SmuFamily family, std::string_view idn) {
  // The model is the reply's second field: a serial number may hold any digits.
  const std::string up = Upper(ModelField(idn));
  if (family == SmuFamily::B2900) {
    if (Contains(up, "B2911") || Contains(up, "B2912"))
      return B2900Model(Contains(up, "B2912") ? "B2912" : "B2911", -8);
    return B2900Model(Contains(up, "B2902") ? "B2902" : "B2901", -7);
  }
  if (Contains(up, "2401")) return K2400Model("2401", 1.0, {0.2, 2.0, 20.0}, 21.0);
  if (Contains(up, "2410")) return K2400Model("2410", 1.0, {0.2, 2.0, 20.0, 1000.0}, 1100.0);
  if (Contains(up, "2420")) return K2400Model("2420", 3.0, {0.2, 2.0, 20.0, 60.0}, 63.0, -5);
  if (Contains(up, "2440")) return K2400Model("2440", 5.0, {0.2, 2.0, 10.0, 40.0}, 42.0, -5);
  return K2400Model("2400", 1.0, {0.2, 2.0, 20.0, 200.0}, 210.0);
}

double SourceAmperes(const TSmuModel& model, std::size_t range, double dacVolts) {
  if (range >= model.currentRanges.size()) return 0.0;
  return std::clamp(dacVolts, -kDacLimit, kDacLimit) * model.currentRanges[range];
}

double ReadingSeconds(const TSmuModel& model, double nplc, bool autoZero) {
  const double integration = nplc * kLineSeconds;
  if (model.family == SmuFamily::B2900) return integration + 50e-6;
  // Trigger latency, source configuration, measure overhead and firmware
  // (the 2400 manual's speed appendix); auto-zero adds two more conversions.
  const double overhead = 225e-6 + 50e-6 + 185e-6 + 640e-6;
  return overhead + integration * (autoZero ? 3.0 : 1.0);
}

double NplcForPeriod(const TSmuModel& model, double period, bool autoZero) {
  double best = model.minNplc;
  for (const double nplc : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0}) {
    if (nplc < model.minNplc || nplc > model.maxNplc) continue;
    if (ReadingSeconds(model, nplc, autoZero) <= 0.4 * period) best = std::max(best, nplc);
  }
  return best;
}

std::size_t RangeCovering(const std::vector<double>& ranges, double value) {
  const double magnitude = std::fabs(value);
  for (std::size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i] >= magnitude) return i;
  return ranges.empty() ? 0 : ranges.size() - 1;
}

std::string RangeText(double value, const char* unit) {
  struct Prefix {
    double scale;
    const char* name;
  };
  static constexpr Prefix kPrefixes[] = {{1.0, ""}, {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}};
  for (const Prefix& p : kPrefixes) {
    if (value >= p.scale * 0.9999) {
      char text[32];
      std::snprintf(text, sizeof text, "%g %s%s", value / p.scale, p.name, unit);
      return text;
    }
  }
  return "0 " + std::string(unit);
}

}  // namespace galvo
