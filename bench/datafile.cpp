// Saving and opening a full run of 16001 points, and its text export: the
// encoding and formatting alone, and the commands' file work whole (what
// Open, Save and the text export do with the file, writes flushed to disk
// included) against the plain system calls on the same bytes. Open and the
// text export have the goal of twice the plain calls at most; Open against a
// plain read and one copy of the points, and the export's formatting alone
// against its write, show how much of each is the program's own pass over
// the points.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Goals.h"
#include "PairTiming.h"
#include "core/FileIo.h"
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
  bool ok() const { return !path_.empty(); }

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
    const TIoStatus s = SaveExperiment(dir / "run.gvt", list, record);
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
    const TExperimentLoad load = LoadExperiment(dir / "run.gvt");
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

TAxisScale Scale(int decimals, const char* unit) {
  TAxisScale scale;
  scale.decimals = static_cast<std::uint8_t>(decimals);
  scale.unitMultiplier = *Real48::FromValue(1);
  scale.unitName = unit;
  return scale;
}

// The plain way to read a file whole: its size, one read into a buffer of
// that size.
std::size_t PlainRead(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  ::fstat(fd, &st);
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
  const ssize_t n = ::read(fd, buffer.get(), size);
  benchmark::DoNotOptimize(buffer.get());
  ::close(fd);
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

// The plain way to replace a file safely: a temporary file beside it, one
// write, flushed to disk, renamed over it.
bool RawSafeWrite(const std::filesystem::path& file, const void* data, std::size_t size) {
  std::string temp = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const bool ok = ::write(fd, data, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok && ::rename(temp.c_str(), file.c_str()) == 0;
}

// Open: the file read and checked, its points put into the window's list.
void BM_OpenAgainstPlainRead(benchmark::State& state) {
  BenchDirectory dir;
  const auto file = dir / "run.gvt";
  if (!dir.ok() || !SaveExperiment(file, RunPoints(), TMeasurementRecord::Default()).ok())
    return state.SkipWithError("cannot write the file");
  TDataPointList list;
  bool ok = true;
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { ok = LoadExperiment(file, list).ok() && ok; },
      [&] { ok = PlainRead(file) == ExperimentFileSize(kRunPoints) && ok; });
  if (!ok || list.size() != kRunPoints) return state.SkipWithError("the file did not load");
  bench::ReportGoal("bench_datafile",
                    "Open of 16001 points against a plain read of the file (ratio of totals; rounds' ratios)",
                    bench::Bound::AtMost, 2, f.ratio, f.rounds, "%.2f");
}
BENCHMARK(BM_OpenAgainstPlainRead)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Open against the least a reader that keeps the points in a list of its
// own does: the plain read, then one copy of the points' bytes into a list
// of the same size (no type numbers looked at). What is left is the check
// of every point's type number and the head.
void BM_OpenAgainstReadAndCopy(benchmark::State& state) {
  BenchDirectory dir;
  const auto file = dir / "run.gvt";
  if (!dir.ok() || !SaveExperiment(file, RunPoints(), TMeasurementRecord::Default()).ok())
    return state.SkipWithError("cannot write the file");
  TDataPointList list;
  std::vector<TDataPoint> copied(kRunPoints);
  bool ok = true;
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { ok = LoadExperiment(file, list).ok() && ok; },
      [&] {
        const FileRead read = ReadFilePrefix(file);
        ok = read.bytes.size() == ExperimentFileSize(kRunPoints) && ok;
        std::memcpy(copied.data(), read.bytes.data() + 8, kRunPoints * sizeof(TDataPoint));
        benchmark::DoNotOptimize(copied.data());
      });
  if (!ok || list.size() != kRunPoints) return state.SkipWithError("the file did not load");
  const std::string text = bench::FigureText(f, "%.2f");
  bench::ReportFigure("bench_datafile",
                      "Open against a plain read and one copy of the points into a list: the least a reader into a "
                      "list of its own does (ratio of totals; rounds' ratios)",
                      text);
}
BENCHMARK(BM_OpenAgainstReadAndCopy)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text export's formatting alone against the raw safe write of its
// bytes: how much of the export's time is the program's own work.
void BM_FormattingAgainstRawWrite(benchmark::State& state) {
  BenchDirectory dir;
  if (!dir.ok()) return state.SkipWithError("no directory");
  const TDataPointList list = RunPoints();
  const TMeasurementRecord record = TMeasurementRecord::Default();
  const TAxisScale seconds = Scale(1, "s"), volts = Scale(3, "V");
  const std::string text = FormatTextExport(record, list, seconds, volts);
  const auto copy = dir / "copy.txt";
  bool ok = true;
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { benchmark::DoNotOptimize(FormatTextExport(record, list, seconds, volts)); },
      [&] { ok = RawSafeWrite(copy, text.data(), text.size()) && ok; });
  if (!ok) return state.SkipWithError("a write failed");
  const std::string figure = bench::FigureText(f, "%.2f");
  bench::ReportFigure("bench_datafile",
                      "the text export's formatting of 16001 points alone against the raw safe write of its bytes "
                      "(ratio of totals; rounds' ratios)",
                      figure);
}
BENCHMARK(BM_FormattingAgainstRawWrite)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// Save: encoded and written safely, against the same bytes written raw.
void BM_SaveAgainstRawWrite(benchmark::State& state) {
  BenchDirectory dir;
  if (!dir.ok()) return state.SkipWithError("no directory");
  const TDataPointList list = RunPoints();
  const TMeasurementRecord record = TMeasurementRecord::Default();
  const std::vector<std::uint8_t> bytes = EncodeExperiment(list, record);
  const auto file = dir / "run.gvt", copy = dir / "copy.gvt";
  bool ok = true;
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { ok = SaveExperiment(file, list, record).ok() && ok; },
      [&] { ok = RawSafeWrite(copy, bytes.data(), bytes.size()) && ok; });
  if (!ok) return state.SkipWithError("a write failed");
  const std::string text = bench::FigureText(f, "%.2f");
  bench::ReportFigure("bench_datafile",
                      "Save of 16001 points against a raw safe write of its bytes (ratio of totals; rounds' ratios)",
                      text);
}
BENCHMARK(BM_SaveAgainstRawWrite)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text export: formatted and written safely, against its bytes raw.
void BM_ExportAgainstRawWrite(benchmark::State& state) {
  BenchDirectory dir;
  if (!dir.ok()) return state.SkipWithError("no directory");
  const TDataPointList list = RunPoints();
  const TMeasurementRecord record = TMeasurementRecord::Default();
  const TAxisScale seconds = Scale(1, "s"), volts = Scale(3, "V");
  const std::string text = FormatTextExport(record, list, seconds, volts);
  const auto file = dir / "run.txt", copy = dir / "copy.txt";
  bool ok = true;
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { ok = ExportText(file, record, list, seconds, volts).ok() && ok; },
      [&] { ok = RawSafeWrite(copy, text.data(), text.size()) && ok; });
  if (!ok) return state.SkipWithError("a write failed");
  bench::ReportGoal(
      "bench_datafile",
      "text export of 16001 points against a raw safe write of its bytes (ratio of totals; rounds' ratios)",
      bench::Bound::AtMost, 2, f.ratio, f.rounds, "%.2f");
}
BENCHMARK(BM_ExportAgainstRawWrite)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return galvo::bench::PrintGoals();
}
