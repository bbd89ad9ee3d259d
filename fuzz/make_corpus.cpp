// Writes the seed corpus of every fuzz target with the program's own
// writers (the data file, configuration, calibration, owner and run journal
// files as the program writes them, the settings and value texts as documented and as
// the program writes axis texts back), and empties each target's working
// corpus, into which a run puts what it finds.
//
//   fuzz_make_corpus SEEDS WORK

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "calib/CalibrationTable.h"
#include "config/ConfigRecord.h"
#include "core/ProcessIdentity.h"
#include "data/ExperimentFile.h"
#include "data/JournalFile.h"
#include "drivers/OwnerRegistry.h"
#include "units/ValueParsing.h"

namespace fs = std::filesystem;
using namespace galvo;

namespace {

void Put(const fs::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Put(const fs::path& file, const std::string& text) {
  Put(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Real48 R(Extended x) { return Real48::FromValueSaturating(x); }

TMeasurementRecord DescribedRecord() {
  TMeasurementRecord r = TMeasurementRecord::Default();
  r.timeMax.Set("2 min");
  r.potentialMin.Set("-500");
  r.potentialMax.Set("500 mV");
  r.current.Set("-12.5 mA");
  r.period = R(0.25L);
  r.description[0].Set("1996.05.07");
  r.description[1].Set("9:05:03");
  r.description[2].Set("Zn in ZnSO4");
  r.description[3].Set("B. Operator");
  r.description[9].Set("end");
  return r;
}

void DataFiles(const fs::path& dir) {
  TDataPointList list;
  Put(dir / "empty", EncodeExperiment(list, TMeasurementRecord::Default()));
  for (int i = 0; i < 3; ++i) list.Append({R(0.01L * (i + 1)), R(0.125L * i - 0.5L)});
  Put(dir / "three", EncodeExperiment(list, TMeasurementRecord::Default()));
  list.Clear();
  for (int i = 0; i < 60; ++i) list.Append({R(0.25L * i), R(0.2L - 0.001L * i * i)});
  Put(dir / "described", EncodeExperiment(list, DescribedRecord()));
}

void ConfigFiles(const fs::path& dir) {
  std::array<std::uint8_t, TConfigRecord::kSize> bytes{};
  TConfigRecord c = TConfigRecord::Default();
  c.WriteTo(bytes);
  Put(dir / "default", bytes);
  c.methods[1] = DescribedRecord();
  c.methodNames[1].Set("Zinc");
  c.methods[2] = TMeasurementRecord::Default();
  c.methods[2].timeMax.Set("20 s");
  c.methodNames[2].Set("Short");
  c.lastMethodIndex = 2;
  c.currentMethodIndex = 1;
  c.settings.lineColour = TColour::Rgb(0, 0, 255);
  c.settings.electrodes = 2;
  c.settings.dialogDirectory.Set("/home/lab/data");
  c.WriteTo(bytes);
  Put(dir / "three-methods", bytes);
}

void CalibrationFiles(const fs::path& dir) {
  std::array<std::uint8_t, TCalibrationTable::kSize> bytes{};
  TCalibrationTable t = TCalibrationTable::Neutral();
  t.WriteTo(bytes);
  Put(dir / "neutral", bytes);
  for (int k = 0; k < TCalibrationTable::kRanges; ++k) {
    const auto i = static_cast<std::size_t>(k);
    t.PotentialOffset[i] = R(0.0005L * (k - 3));
    t.PotentialGain[i] = R(1.0L + 0.002L * k);
    t.CurrentOffset[i] = R(-0.001L * k);
    t.CurrentGain[i] = R(0.99L + 0.003L * k);
  }
  t.WriteTo(bytes);
  Put(dir / "calibrated", bytes);
}

void SettingsTexts(const fs::path& dir) {
  Put(dir / "empty", std::string());
  Put(dir / "defaults",
      "load = cell\nresistor = 10000\ncompliance = 10\nru = 50\ncdl = 20\narea = 0.0707\nconcentration = 0.4\n"
      "diffusion = 1e-5\nk0 = 0.01\nalpha = 0.5\ne0 = 0.2\nrest_potential = 0\nbackground = yes\n"
      "background_oxidation = 0.7\nbackground_reduction = -0.7\ntemperature = 25\nelectrodes = 2,3,4\n"
      "ready = yes\nnoise = 0.2\nerrors = yes\nseed = 1\n");
  Put(dir / "resistor", "# the potential calibration\nload = resistor\nresistor = 10000\n");
  Put(dir / "not-ready", "ready = adc, dac, timers\nelectrodes = none\nnoise = 0\nerrors = no\nseed = 7\n");
}

void OwnerFiles(const fs::path& dir) {
  const long pid = static_cast<long>(::getpid());
  Put(dir / "one", WriteOwnerClaims({{"adc", pid, 4242, "00000000c0ffee00", "Galvotrace"}}));
  Put(dir / "claimed", WriteOwnerClaims({{"vorn", pid, 4242, "0123456789abcdef", "Galvotrace"},
                                         {"adc", pid, 4242, "0123456789abcdef", "Galvotrace"},
                                         {"dac", pid, 4242, "0123456789abcdef", "Galvotrace"},
                                         {"timer2", 1, 0, "fedcba9876543210", "Other program"}}));
}

void ValueTexts(const fs::path& dir) {
  const char* const pairs[][2] = {{"0", "100 s"},   {"-1", "1 V"},       {"0", "2 min"}, {"-500", "500 mV"},
                                  {"10 ms", "3 h"}, {"-2 V", "+250 mV"}, {"1 uA", ""},   {"10 kohm", ""}};
  int n = 0;
  for (const auto& p : pairs) {
    Put(dir / ("typed-" + std::to_string(n++)), std::string(p[0]) + (p[1][0] ? std::string("\n") + p[1] : ""));
    for (auto parse : {ParseTimeRange, ParsePotentialRange}) {
      if (const auto s = parse(p[0], p[1])) {
        const TAxisRangeTexts t = FormatAxisRange(s->minimum.Value(), s->maximum.Value(), *s);
        Put(dir / ("written-" + std::to_string(n++)), t.minText + "\n" + t.maxText);
      }
    }
  }
}

// The converter's seeds: its command lines, one argument a line, a NUL,
// then the data file it is given as in.gvt.
void ConverterRuns(const fs::path& dir) {
  TDataPointList list;
  for (int i = 0; i < 40; ++i) list.Append({R(0.25L * i), R(0.2L - 0.001L * i * i)});
  const std::vector<std::uint8_t> file = EncodeExperiment(list, DescribedRecord());
  const char* const lines[] = {"in.gvt\nout.csv",
                               "in.gvt\nout.txt",
                               "--to\njson\nin.gvt\n-",
                               "-o\nexports\nin.gvt\nin.gvt",
                               "--to\ntxt\n-o\nfolder\nin.gvt\npipe",
                               "--config\npipe\nin.gvt\nout.pdf",
                               "in.gvt\nin.gvt",
                               "in.gvt\npipe",
                               "--help"};
  int n = 0;
  for (const char* line : lines) {
    std::string seed = line;
    seed.push_back('\0');
    seed.append(file.begin(), file.end());
    Put(dir / ("run-" + std::to_string(n++)), seed);
  }
}

// galvotrace.conf as the documents show it and as the program writes it:
// every feature's keys, comments, CR LF lines, repeats and bad lines.
void ProgramConfTexts(const fs::path& dir) {
  const char* texts[] = {
      "",
      "# lab PC\ninstrument = sim\n",
      "instrument = card\r\nlimit_above_v = 0.5\r\nlimit_below_v = -0.25\r\n",
      "limit_above_v = 1e-400\nlimit_below_v = 1e308\n",
      "limit_above_v = 0.1\nlimit_below_v = 0.2\n",
      "cell_n = 2\ncell_area_cm2 = 0.0707\ncell_diffusion_cm2_s = 1e-05\n",
      "CELL_N = 11 # too many\ncell_area_cm2 = -1\ncell_diffusion_cm2_s = nan\n",
      "instrument = nothing-known\njust words\n= 3\ninstrument = SIM\n",
  };
  int n = 0;
  for (const char* text : texts) Put(dir / ("conf-" + std::to_string(n++)), std::string(text));
}

}  // namespace

// Journals as a run leaves them: none, some and many points, cut inside a
// point, and a point whose check sum is wrong.
void JournalFiles(const fs::path& dir) {
  TProcessIdentity gone = ThisProcess();
  gone.bootId = "00000000-0000-0000-0000-000000000000";
  auto journal = [&](std::size_t n) {
    const JournalHeaderBytes h = EncodeJournalHeader(gone, DescribedRecord());
    std::vector<std::uint8_t> bytes(h.begin(), h.end());
    for (std::size_t i = 0; i < n; ++i) {
      JournalPointBytes p;
      EncodeJournalPoint(i, {R(0.25L * static_cast<Extended>(i)), R(0.001L * static_cast<Extended>(i) - 0.3L)},
                         p.data());
      bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
  };
  Put(dir / "header-only", journal(0));
  Put(dir / "three", journal(3));
  Put(dir / "many", journal(300));
  std::vector<std::uint8_t> cut = journal(5);
  cut.resize(cut.size() - 7);
  Put(dir / "cut", cut);
  std::vector<std::uint8_t> wrong = journal(6);
  wrong[JournalPointOffset(4) + 3] ^= 0x10;
  Put(dir / "wrong-sum", wrong);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SEEDS WORK\n", argv[0]);
    return 2;
  }
  const struct {
    const char* target;
    void (*write)(const fs::path&);
  } targets[] = {{"datafile", DataFiles},        {"config", ConfigFiles},   {"calibration", CalibrationFiles},
                 {"simsettings", SettingsTexts}, {"owners", OwnerFiles},    {"units", ValueTexts},
                 {"convert", ConverterRuns},     {"journal", JournalFiles}, {"programconf", ProgramConfTexts}};
  for (const auto& t : targets) {
    for (const fs::path& root : {fs::path(argv[1]), fs::path(argv[2])}) {
      fs::remove_all(root / t.target);
      fs::create_directories(root / t.target);
    }
    t.write(fs::path(argv[1]) / t.target);
  }
  return 0;
}
