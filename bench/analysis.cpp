// The mouse work on the curve: one pointer move of a zoom drag over a
// 1200 x 800 graph (the handler inverts the rubber rectangle twice on the
// window's surface) against one bare fill of the same rectangle, and the
// slope fit over a run's 16001 points against one pass that only sums its
// six terms; and Transition time (key T) over a run's 16001 points of the
// simulated cell, the analysis and the box's text, against one bare pass
// taking the logarithm and the root of every point (the least a fit of every
// point costs). Reports; asserts nothing; the goals are printed with "met"
// or "short".

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Goals.h"
#include "PairTiming.h"
#include "analysis/AnalysisContext.h"
#include "analysis/MarkState.h"
#include "analysis/SlopeFit.h"
#include "analysis/ZoomRectangle.h"
#include "analysis/ZoomState.h"
#include "chrono/Transition.h"
#include "chrono/TransitionMark.h"
#include "chrono/TransitionReport.h"
#include "config/SettingsRecord.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
#include "drivers/sim/ElectrochemicalCell.h"
#include "files/Experiment.h"
#include "graph/GraphView.h"
#include "graph/ReferenceCurves.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

// The graph rectangle is 70 ... 1270 by 70 ... 870: 1200 x 800 pixels.
constexpr int kClientWidth = 1290;
constexpr int kClientHeight = 895;
constexpr int kPoints = 16001;

class BenchShell final : public TShell {
 public:
  explicit BenchShell(WindowHost& host) : host_(host) {}
  WindowHost& Host() override { return host_; }
  bool ConfirmDiscard() override { return true; }
  void RepaintNow() override {}
  int ShowUserMessage(int) override { return 0; }
  void SetStatus(int, std::string_view) override {}
  void DrawGraphFrame() override {}
  void SetWindowTitle() override {}
  void StoreRecordInMethod() override {}

 private:
  WindowHost& host_;
};

struct DragScene {
  HeadlessWindowHost host{kClientWidth, kClientHeight};
  BenchShell shell{host};
  TExperiment experiment{{}};  // no journal: a drag keeps nothing
  TGraphView graph;
  TPen curvePen;
  TSettingsRecord settings{};
  TMarkState marks;
  TZoomState zoom;
  TTransitionMark transition;
  TReferenceCurves references;
  TAnalysisContext context{shell, experiment, experiment.current(), experiment.points(), graph, curvePen, settings,
                           marks, zoom,       transition,           references};
  DragScene() { graph.Resize(kClientWidth, kClientHeight); }
};

void BM_PointerMoveWhileDragging(benchmark::State& state) {
  DragScene scene;
  const TRect& r = scene.graph.GraphRect();
  StartZoomRectangle(scene.context, r.left, r.top);
  DragZoomRectangle(scene.context, r.right, r.bottom, true);
  bool full = true;
  for (auto _ : state) {
    // Between the full rectangle and one a pixel smaller each way, so every
    // move erases and draws a rectangle of 1200 x 800 (or 1199 x 799).
    full = !full;
    DragZoomRectangle(scene.context, full ? r.right : r.right - 1, full ? r.bottom : r.bottom - 1, true);
    benchmark::DoNotOptimize(scene.host.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerMoveWhileDragging);

void BM_BareFillOfTheRectangle(benchmark::State& state) {
  DragScene scene;
  const TRect r = scene.graph.GraphRect();
  auto surface = scene.host.ClientSurface();
  bool black = true;
  for (auto _ : state) {
    black = !black;
    surface->FillRect(r, black ? colours::kBlack : colours::kWhite);
    benchmark::DoNotOptimize(scene.host.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareFillOfTheRectangle);

TDataPointList RunPoints() {
  TDataPointList list;
  for (int i = 0; i < kPoints; ++i) {
    const Extended t = i * 0.005L;
    list.Append({*Real48::FromValue(t), *Real48::FromValue(0.4L * std::tanh((t - 40) / 7) + 0.05L)});
  }
  return list;
}

void BM_FitSlope(benchmark::State& state) {
  const TDataPointList points = RunPoints();
  for (auto _ : state) {
    auto fit = FitSlope(points, 0, kPoints - 1);
    benchmark::DoNotOptimize(fit);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FitSlope);

// The least a fit can do: one pass adding up t^2, t, u t, 1 and u, in
// extended precision and without keeping each sum as a 6-byte real.
void BM_SumSixTermsOnly(benchmark::State& state) {
  const TDataPointList points = RunPoints();
  for (auto _ : state) {
    Extended s[6] = {};
    for (const TDataPoint& p : points) {
      const Extended t = p.time.Value();
      const Extended u = p.potential.Value();
      s[0] += t * t, s[1] += t, s[2] += u * t, s[3] += t, s[4] += 1, s[5] += u;
    }
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_SumSixTermsOnly);

// The default method on the simulated cell: 1 uA for 160 s every 10 ms, the
// transition near 58 s, with the simulator's conversion noise.
TDataPointList CellRunPoints() {
  ElectrochemicalCell cell(CellParameters{}, 0.0);
  cell.SetCurrent(0.0, 1e-6);
  TDataPointList list;
  std::uint32_t noise = 1;
  for (int k = 0; k < kPoints; ++k) {
    const double t = k * 0.01;
    noise = noise * 1664525u + 1013904223u;
    const double volts = cell.Voltage(t) + 2e-4 * (static_cast<double>(noise >> 8) / 16777216.0 - 0.5);
    list.Append({*Real48::FromValue(t), *Real48::FromValue(volts)});
  }
  return list;
}

void BM_TransitionTimeAgainstOnePass(benchmark::State& state) {
  const TDataPointList points = CellRunPoints();
  const std::span<const TDataPoint> all(points.begin(), points.size());
  std::vector<double> milliseconds;
  std::size_t found = 0;
  double sum = 0;
  const bench::PairFigures f = bench::TimeAgainst(
      state,
      [&] {
        const auto start = std::chrono::steady_clock::now();
        TCurrentStep step;
        step.endPoint = all.size();
        step.amperes = 1e-6L;
        const TStepTransitions t = FindStepTransitions(all, step);
        const std::string box = TransitionReport(t.transitions, step.amperes, std::nullopt);
        benchmark::DoNotOptimize(box.data());
        found += t.transitions.size();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      },
      [&] {
        for (const TDataPoint& p : all) {
          const double t = static_cast<double>(p.time.Value()) + 1;
          sum += std::log(t) + std::sqrt(t) + static_cast<double>(p.potential.Value());
        }
        benchmark::DoNotOptimize(sum);
      });
  if (found != static_cast<std::size_t>(state.iterations())) return state.SkipWithError("no single transition");
  const bench::Spread spread = bench::SpreadOf(milliseconds);
  bench::ReportGoal("bench_analysis", "Transition time (T) on 16001 points of the simulated cell, ms (median)",
                    bench::Bound::AtMost, 16, spread.median, spread, "%.2f");
  bench::ReportFigure("bench_analysis",
                      "Transition time against one pass of a logarithm and a root per point (ratio of totals; "
                      "rounds' ratios)",
                      bench::FigureText(f, "%.1f"));
}
BENCHMARK(BM_TransitionTimeAgainstOnePass)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return galvo::bench::PrintGoals();
}
