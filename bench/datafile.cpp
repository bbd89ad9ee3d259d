// Saving and opening a full run of 16001 points, and its text export.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ExperimentFile.h"
#include "data/TextExport.h"

namespace galvo {
namespace {

constexpr std::size_t kRunPoints = 16001;

TDataPointList RunPoints() {
  TDataPointList list;
  for (std::size_t i = 0; i < kRunPoints; ++i) {
    const Extended t = static_cast<Extended>(i) * 0.01L;
    list.Append({*Real48::FromValue(t), *Real48::FromValue(-0.8L + 1.6L * t / 160.0L)});
  }
  return list;
}

// A directory of its own, removed when the benchmark is done.
class BenchDirectory {
 public:
  BenchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "galvo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchDirectory() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void BM_EncodeExperiment(benchmark::State& state) {
  const TDataPointList list = RunPoints();
  const TMeasurementRecord record = TMeasurementRecord::Default();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeExperiment(list, record));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ExperimentFileSize(kRunPoints)));
}
BENCHMARK(BM_EncodeExperiment);

void BM_DecodeExperiment(benchmark::State& state) {
  const auto bytes = EncodeExperiment(RunPoints(), TMeasurementRecord::Default());
  for (auto _ : state) benchmark::DoNotOptimize(DecodeExperiment(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeExperiment);

// Encode and the safe write: temporary file, flush to disk, rename.
void BM_SaveExperiment(benchmark::State& state) {
  BenchDirectory dir;
  const TDataPointList list = RunPoints();
  const TMeasurementRecord record = TMeasurementRecord::Default();
  for (auto _ : state) {
    const IoStatus s = SaveExperiment(dir / "run.gvt", list, record);
    if (!s.ok()) state.SkipWithError(s.text.c_str());
  }
}
BENCHMARK(BM_SaveExperiment)->Unit(benchmark::kMillisecond);

// Read and decode.
void BM_LoadExperiment(benchmark::State& state) {
  BenchDirectory dir;
  if (!SaveExperiment(dir / "run.gvt", RunPoints(), TMeasurementRecord::Default()).ok()) {
    state.SkipWithError("cannot write the file");
    return;
  }
  for (auto _ : state) {
    const ExperimentLoad load = LoadExperiment(dir / "run.gvt");
    if (!load.ok()) state.SkipWithError(load.message.c_str());
    benchmark::DoNotOptimize(load.decode.points.data());
  }
}
BENCHMARK(BM_LoadExperiment)->Unit(benchmark::kMillisecond);

void BM_FormatTextExport(benchmark::State& state) {
  const TDataPointList list = RunPoints();
  TAxisScale seconds, volts;
  seconds.decimals = 1;
  seconds.unitMultiplier = *Real48::FromValue(1);
  seconds.unitName = "s";
  volts.decimals = 3;
  volts.unitMultiplier = *Real48::FromValue(1);
  volts.unitName = "V";
  for (auto _ : state) benchmark::DoNotOptimize(FormatTextExport(TMeasurementRecord::Default(), list, seconds, volts));
}
BENCHMARK(BM_FormatTextExport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace galvo
BENCHMARK_MAIN();
