/*
 * Turns "key = value" text into a SimSettings that starts from its defaults. ReadSimSettings
 * limits how much of the file is used and passes the text to ParseSimSettings, which cuts it into
 * lines, finds each key in kKeys and lets that entry's function check, convert and store the
 * value. Lines apply in order, so a later usable line for the same key replaces an earlier one.
 * Problems become messages and never stop the parse.
 */
#include "drivers/sim/SimSettings.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "core/FileIo.h"
#include "core/PlainText.h"

namespace galvo {
namespace {

// The reader asks for one byte more than this, which tells a file that is too long from one that
// just fits.
constexpr std::size_t kLongestFile = std::size_t{64} * 1024;
constexpr std::size_t kMostMessages = 20;

std::optional<double> Number(std::string_view s) {
  double v = 0.0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be the number, so "5 V" is refused. from_chars also accepts "inf" and
  // "nan", which the last test turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// An empty result means the word was not recognised, which callers must keep apart from a plain
// no.
std::optional<bool> YesNo(std::string_view s) {
  const std::string w = Lower(s);
  if (w == "yes" || w == "on" || w == "true" || w == "1") return true;
  if (w == "no" || w == "off" || w == "false" || w == "0") return false;
  return std::nullopt;
}

// Splits a list at commas and blanks, dropping empty items.
std::vector<std::string> Items(std::string_view s) {
  std::vector<std::string> items;
  std::string item;
  for (char c : s) {
    if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
      // In "2, 3" the comma ends the item and the blank then finds nothing collected, so no empty
      // item arises between them.
      if (!item.empty()) items.push_back(Lower(item));
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(Lower(item));
  return items;
}

// Each key: how its value is read into the settings; the text says what was
// expected when it cannot be.
struct Key {
  const char* name;
  const char* expected;
  // Returns false for a value it refuses, and must do so before writing anything, so that the
  // setting keeps what it had.
  bool (*apply)(SimSettings&, std::string_view);
};

// A number within low .. high; with openLow, low itself is refused.
bool InRange(std::string_view text, double low, double high, bool openLow, double& out) {
  const auto v = Number(text);
  // Both limits are allowed unless openLow is set. Number has already refused NaN, which would
  // pass these comparisons.
  if (!v || *v > high || *v < low || (openLow && *v == low)) return false;
  out = *v;
  return true;
}

// Names here must be in lower case, because FindKey lowers the name from the file before
// comparing. The order of the entries does not matter.
const Key kKeys[] = {
    {"load", "cell or resistor",
     [](SimSettings& s, std::string_view v) {
       const std::string w = Lower(v);
       if (w == "cell")
         s.load = LoadKind::Cell;
       else if (w == "resistor")
         s.load = LoadKind::Resistor;
       else
         return false;
       return true;
     }},
    {"resistor", "a resistance in ohms above 0",
     [](SimSettings& s, std::string_view v) { return InRange(v, 0.0, 1e12, true, s.resistor); }},
    {"compliance", "a voltage in volts above 0, at most 100",
     [](SimSettings& s, std::string_view v) { return InRange(v, 0.0, 100.0, true, s.cell.compliance); }},
    {"ru", "a resistance in ohms, 0 or more",
     [](SimSettings& s, std::string_view v) { return InRange(v, 0.0, 1e9, false, s.cell.ru); }},
    {"cdl", "a capacitance in uF/cm2 above 0",
     [](SimSettings& s, std::string_view v) {
       double x = 0.0;
       if (!InRange(v, 0.0, 1e6, true, x)) return false;
       // Microfarads become farads: 20 in the file is stored as 2e-5 F/cm2.
       s.cell.cdl = x * 1e-6;
       return true;
     }},
    {"area", "an area in cm2 above 0",
     [](SimSettings& s, std::string_view v) { return InRange(v, 0.0, 1e4, true, s.cell.area); }},
    {"concentration", "a concentration in mM, 0 or more",
     [](SimSettings& s, std::string_view v) {
       double x = 0.0;
       if (!InRange(v, 0.0, 1e4, false, x)) return false;
       // From mM to mol/cm3: 1 mM is 1e-3 mol per litre, and a litre is 1000 cm3, so 1 is stored
       // as 1e-6.
       s.cell.concentration = x * 1e-6;
       return true;
     }},
    {"diffusion", "a diffusion coefficient in cm2/s above 0, at most 1",
     [](SimSettings& s, std::string_view v) { return InRange(v, 0.0, 1.0, true, s.cell.diffusion); }},
    {"k0", "a rate constant in cm/s above 0",
     [](SimSettings& s, std::string_view v) { return InRange(v, 0.0, 1e6, true, s.cell.k0); }},
    {"alpha", "a transfer coefficient between 0 and 1",
     [](SimSettings& s, std::string_view v) {
       double x = 0.0;
       // InRange can leave out only the lower limit, so the upper limit of 1 is refused
       // separately.
       if (!InRange(v, 0.0, 1.0, true, x) || x == 1.0) return false;
       s.cell.alpha = x;
       return true;
     }},
    {"e0", "a potential in volts within -10 .. 10",
     [](SimSettings& s, std::string_view v) { return InRange(v, -10.0, 10.0, false, s.cell.e0); }},
    {"rest_potential", "a potential in volts within -10 .. 10",
     [](SimSettings& s, std::string_view v) { return InRange(v, -10.0, 10.0, false, s.cell.rest); }},
    {"background", "yes or no",
     [](SimSettings& s, std::string_view v) {
       const auto b = YesNo(v);
       if (b) s.cell.background = *b;
       return b.has_value();
     }},
    {"background_oxidation", "a potential in volts within -10 .. 10",
     [](SimSettings& s, std::string_view v) { return InRange(v, -10.0, 10.0, false, s.cell.backgroundOxidation); }},
    {"background_reduction", "a potential in volts within -10 .. 10",
     [](SimSettings& s, std::string_view v) { return InRange(v, -10.0, 10.0, false, s.cell.backgroundReduction); }},
    {"temperature", "a temperature in degrees Celsius within -50 .. 150",
     [](SimSettings& s, std::string_view v) {
       double x = 0.0;
       if (!InRange(v, -50.0, 150.0, false, x)) return false;
       // Stored in kelvin: 25 becomes 298.15.
       s.cell.temperature = x + 273.15;
       return true;
     }},
    {"electrodes", "the electrode counts 2, 3, 4 in a list, or none",
     [](SimSettings& s, std::string_view v) {
       std::uint8_t set = 0;
       const auto items = Items(v);
       // "none" counts only when it stands alone; in a list with other items it is refused below
       // like an unknown word.
       if (items.size() == 1 && items[0] == "none") {
         s.electrodes = 0;
         return true;
       }
       for (const auto& item : items) {
         if (item != "2" && item != "3" && item != "4") return false;
         // The digit is the bit number, so "2, 4" gives 0x04 | 0x10 = 0x14. Naming a count twice
         // changes nothing.
         set = static_cast<std::uint8_t>(set | 1u << (item[0] - '0'));
       }
       // An empty value reaches this point with no bits set; switching off all configurations
       // takes the explicit word "none".
       if (set == 0) return false;
       s.electrodes = set;
       return true;
     }},
    {"ready", "yes, no, or a list of the ready modules among adc, dac, vorn, timers",
     [](SimSettings& s, std::string_view v) {
       // A single yes or no sets all four modules together. Otherwise the value is a complete
       // list: "adc, dac" also marks vorn and timers as not ready, whatever they were before.
       if (const auto b = YesNo(v)) {
         s.adcReady = s.dacReady = s.vornReady = s.timersReady = *b;
         return true;
       }
       bool adc = false, dac = false, vorn = false, timers = false;
       const auto items = Items(v);
       for (const auto& item : items) {
         if (item == "adc")
           adc = true;
         else if (item == "dac")
           dac = true;
         else if (item == "vorn")
           vorn = true;
         else if (item == "timers")
           timers = true;
         else
           return false;
       }
       // Without this test an empty value would mark all four modules as not ready.
       if (items.empty()) return false;
       s.adcReady = adc;
       s.dacReady = dac;
       s.vornReady = vorn;
       s.timersReady = timers;
       return true;
     }},
    {"noise", "a noise level in mV rms, 0 or more, at most 1000",
     [](SimSettings& s, std::string_view v) {
       double x = 0.0;
       if (!InRange(v, 0.0, 1000.0, false, x)) return false;
       s.noise = x * 1e-3;
       return true;
     }},
    {"errors", "yes or no",
     [](SimSettings& s, std::string_view v) {
       const auto b = YesNo(v);
       if (b) s.errors = *b;
       return b.has_value();
     }},
    {"seed", "a whole number, 0 or more",
     [](SimSettings& s, std::string_view v) {
       std::uint64_t x = 0;
       // Parsed as an unsigned 64-bit integer rather than through Number, so large seeds keep all
       // their digits. A minus sign, a fraction or an overflow is refused.
       const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
       if (ec != std::errc() || end != v.data() + v.size()) return false;
       s.seed = x;
       return true;
     }},
};

// Returns a pointer into the static table, or null for an unknown name.
const Key* FindKey(std::string_view name) {
  const std::string lower = Lower(name);
  for (const Key& k : kKeys)
    if (lower == k.name) return &k;
  return nullptr;
}

// Keeps the list short when a file is not a settings file at all.
void Report(SimSettingsLoad& load, std::size_t& dropped, std::string message) {
  if (load.messages.size() < kMostMessages)
    load.messages.push_back(std::move(message));
  else
    ++dropped;
}

}  // namespace

SimSettingsLoad ParseSimSettings(std::string_view text, std::string_view source) {
  SimSettingsLoad load;
  std::size_t dropped = 0;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline still counts: substr has taken everything up to the end, and
    // the empty rest ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in the file.
    ++number;
    // A '#' starts a comment wherever it stands, so no value can contain one. Cutting before
    // trimming turns a line with only a comment into an empty one.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    const std::string where = std::string(source) + ":" + std::to_string(number) + ": ";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      Report(load, dropped, where + "no \"key = value\" here; the line is ignored");
      continue;
    }
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const Key* key = FindKey(name);
    if (!key) {
      Report(load, dropped, where + "unknown key \"" + std::string(name) + "\"; the line is ignored");
    } else if (!key->apply(load.settings, value)) {
      Report(load, dropped,
             where + std::string(key->name) + " wants " + key->expected + ", not \"" + std::string(value) +
                 "\"; the line is ignored");
    }
  }
  // Comes on top of the kMostMessages limit, so the list holds at most 21 messages here.
  if (dropped > 0)
    load.messages.push_back(std::string(source) + ": " + std::to_string(dropped) + " more lines ignored");
  return load;
}

SimSettingsLoad ReadSimSettings(const std::filesystem::path& file) {
  FileRead read = ReadFilePrefix(file, kLongestFile + 1);
  if (!read.status.ok()) {
    SimSettingsLoad load;
    // An absent file is normal and stays silent; other failures are reported. In both cases found
    // stays false and the settings are the defaults.
    if (read.status.code != ENOENT) load.messages.push_back(read.status.text + "; the simulator's defaults are used");
    return load;
  }
  // The view points into read.bytes, so read has to outlive the parsing.
  std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  bool cut = false;
  if (text.size() > kLongestFile) {
    // Only whole lines count.
    text = text.substr(0, kLongestFile);
    // The limit may fall inside a line, and "area = 12" cut to "area = 1" would still look valid,
    // so everything after the last newline is dropped. Text without a newline leaves nothing to
    // parse.
    text = text.substr(0, text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n'));
    cut = true;
  }
  SimSettingsLoad load = ParseSimSettings(text, file.string());
  load.found = true;
  // Added after parsing and outside the message limit, so this notice appears even when the list
  // is already full.
  if (cut) load.messages.push_back(file.string() + ": longer than 64 KiB; the rest is ignored");
  return load;
}

}  // namespace galvo
