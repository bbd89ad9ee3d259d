// The mouse work on the curve: one pointer move of a zoom drag over a
// 1200 x 800 graph (the handler inverts the rubber rectangle twice on the
// window's surface) against one bare fill of the same rectangle, and the
// slope fit over a run's 16001 points against one pass that only sums its
// six terms. Reports; asserts nothing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "analysis/AnalysisContext.h"
#include "analysis/MarkState.h"
#include "analysis/SlopeFit.h"
#include "analysis/ZoomRectangle.h"
#include "analysis/ZoomState.h"
#include "chrono/TransitionMark.h"
#include "config/SettingsRecord.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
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

}  // namespace
}  // namespace galvo

BENCHMARK_MAIN();
