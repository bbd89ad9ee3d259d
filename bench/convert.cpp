// galvotrace-convert on a full run of 16001 points, to CSV and to the text
// export, against reading the same file and writing as many bytes as the
// conversion writes without converting anything: the ratio is what the
// conversion itself costs. The copies are written both the converter's way
// (temporary file, flush to disk, rename) and plainly (write, close). And
// --to json of a chronopotentiogram of the simulated cell (the transition
// analysis included) against its --to csv.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Converter.h"
#include "Goals.h"
#include "PairTiming.h"
#include "data/CsvExport.h"
#include "data/ExperimentFile.h"
#include "drivers/sim/ElectrochemicalCell.h"

namespace galvo {
namespace {

constexpr std::size_t kRunPoints = 16001;

// A directory with one saved run, removed when the benchmark is done.
class RunDirectory {
 public:
  // `cell`: the default method on the simulated cell instead of a ramp.
  explicit RunDirectory(bool cell = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "galvo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    TDataPointList list;
    ElectrochemicalCell chrono(CellParameters{}, 0.0);
    chrono.SetCurrent(0.0, 1e-6);
    for (std::size_t i = 0; i < kRunPoints; ++i) {
      const Extended t = static_cast<Extended>(i) * 0.01L;
      // Potentials with all their digits, as a real run has them.
      const Extended e = cell ? chrono.Voltage(static_cast<double>(t)) + 1e-4L * static_cast<Extended>(i % 17) / 17
                              : -0.8L + 1.6L * t / 160.0L + 1e-4L * (i % 17);
      list.Append({*Real48::FromValue(t), *Real48::FromValue(e)});
    }
    ok_ = SaveExperiment(Input(), list, TMeasurementRecord::Default()).ok();
  }
  ~RunDirectory() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  bool ok() const { return ok_; }
  std::string Input() const { return (path_ / "run.gvt").string(); }
  std::string operator/(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  bool ok_ = false;
};

// What a conversion to this type writes, in bytes.
std::size_t OutputSize(const RunDirectory& dir, const char* type) {
  std::ostringstream out, err;
  const std::vector<std::string> args = {"--to", type, dir.Input(), "-"};
  convert::RunConverter(args, out, err);
  return out.str().size();
}

void Convert(benchmark::State& state, const char* output) {
  RunDirectory dir;
  if (!dir.ok()) return state.SkipWithError("cannot write the data file");
  const std::vector<std::string> args = {dir.Input(), dir / output};
  std::ostringstream out, err;
  for (auto _ : state) {
    if (convert::RunConverter(args, out, err) != 0) return state.SkipWithError(err.str().c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(dir / output)));
}

void BM_ConvertToCsv(benchmark::State& state) { Convert(state, "run.csv"); }
void BM_ConvertToText(benchmark::State& state) { Convert(state, "run.txt"); }
BENCHMARK(BM_ConvertToCsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertToText)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without the files: reading and decoding are in memory, formatting alone.
void BM_FormatCsv(benchmark::State& state) {
  RunDirectory dir;
  const TExperimentLoad load = LoadExperiment(dir.Input());
  if (!load.ok()) return state.SkipWithError("cannot read the data file");
  for (auto _ : state) benchmark::DoNotOptimize(FormatCsvExport(load.decode.record, load.decode.points));
}
BENCHMARK(BM_FormatCsv)->Unit(benchmark::kMillisecond);

bool PlainWrite(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

// Read the data file whole, write the conversion's number of bytes.
void RawCopy(benchmark::State& state, const char* type, bool safe) {
  RunDirectory dir;
  if (!dir.ok()) return state.SkipWithError("cannot write the data file");
  const std::vector<std::uint8_t> bytes(OutputSize(dir, type), 'x');
  const std::string output = dir / "copy";
  for (auto _ : state) {
    const FileRead read = ReadFilePrefix(dir.Input());
    if (!read.status.ok()) return state.SkipWithError(read.status.text.c_str());
    benchmark::DoNotOptimize(read.bytes.data());
    const bool written = safe ? WriteFileSafely(output, bytes).ok() : PlainWrite(output, bytes);
    if (!written) return state.SkipWithError("cannot write the copy");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_RawCopyCsvBytes(benchmark::State& state) { RawCopy(state, "csv", true); }
void BM_RawCopyTextBytes(benchmark::State& state) { RawCopy(state, "txt", true); }
void BM_RawCopyCsvBytesPlain(benchmark::State& state) { RawCopy(state, "csv", false); }
void BM_RawCopyTextBytesPlain(benchmark::State& state) { RawCopy(state, "txt", false); }
BENCHMARK(BM_RawCopyCsvBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawCopyTextBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawCopyCsvBytesPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawCopyTextBytesPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The JSON carries the transition analysis; the CSV of the same file only
// formats. Both are written to standard output (a string), in turns.
void BM_JsonAgainstCsv(benchmark::State& state) {
  RunDirectory dir(true);
  if (!dir.ok()) return state.SkipWithError("cannot write the data file");
  const std::vector<std::string> json = {"--to", "json", dir.Input(), "-"}, csv = {"--to", "csv", dir.Input(), "-"};
  bool ok = true, found = false;
  const bench::PairFigures f = bench::TimeAgainst(
      state,
      [&] {
        std::ostringstream out, err;
        ok = convert::RunConverter(json, out, err) == 0 && ok;
        found = out.str().find("\"transition\": {") != std::string::npos;
      },
      [&] {
        std::ostringstream out, err;
        ok = convert::RunConverter(csv, out, err) == 0 && ok;
      });
  if (!ok || !found) return state.SkipWithError("a conversion failed or found no transition");
  bench::ReportGoal("bench_convert",
                    "--to json of 16001 points of the simulated cell against its --to csv (ratio of totals; rounds' "
                    "ratios)",
                    bench::Bound::AtMost, 2.5, f.ratio, f.rounds, "%.2f");
}
BENCHMARK(BM_JsonAgainstCsv)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return galvo::bench::PrintGoals();
}
