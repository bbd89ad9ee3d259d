// A full redraw of the graph with a run's worth of points on the window's own
// surface (the program's rasteriser with Qt's font engine for the labels),
// against a bare QPainter polyline of the same points on an image of the same
// size. Reports both (their ratio is the figure to watch) and the redraw's
// parts on their own: the frame, the labels, the mapping of the points and
// the rasterised polyline. Asserts nothing.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <string>
#include <vector>

#include "QtBenchMain.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "graph/GraphView.h"
#include "host/QtFonts.h"
#include "host/QtTextRenderer.h"
#include "platform/PixelBuffer.h"
#include "platform/RasterSurface.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kPoints = 16001;

struct Scene {
  TMeasurementRecord record = TMeasurementRecord::Default();
  TAxisScale time = *ParseTimeRange("0", "160 s");
  TAxisScale potential = *ParsePotentialRange("-1", "1 V");
  TDataPointList points;
  Scene() {
    for (int i = 0; i < kPoints; ++i) {
      const Extended t = i * 0.01L;
      const Extended u = 0.6L * std::tanh((t - 80.0L) / 10.0L) + 0.002L * std::sin(t * 37.0L);
      points.Append({*Real48::FromValue(t), *Real48::FromValue(u)});
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_PaintGraphOnWindowSurface(benchmark::State& state) {
  Scene& scene = TheScene();
  PixelBuffer buffer(kWidth, kHeight);
  QtTextRenderer text(WindowFont());
  TGraphView view;
  view.Resize(kWidth, kHeight);
  const TGraphInputs inputs{scene.time, scene.potential, scene.record,
                            TGraphStyle{PenStyle::Dot, 10, colours::kRed, colours::kGrey, colours::kWhite}};
  const TPen pen{PenStyle::Solid, 1, colours::kRed};
  for (auto _ : state) {
    RasterSurface surface(buffer, text);
    view.PaintGraph(surface, inputs, scene.points, pen);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_BareQPainterPolyline(benchmark::State& state) {
  Scene& scene = TheScene();
  TGraphView view;
  view.Resize(kWidth, kHeight);
  // The same pixel positions the graph computes.
  PixelBuffer scratch(kWidth, kHeight);
  QtTextRenderer text(WindowFont());
  {
    RasterSurface surface(scratch, text);
    view.DrawGraphFrame(surface, TGraphInputs{scene.time, scene.potential, scene.record, TGraphStyle{}});
  }
  QPolygon polygon;
  for (const auto& p : scene.points) polygon << QPoint(view.X(p.time.Value()), view.Y(p.potential.Value()));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawPolyline(polygon);
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_FrameOnly(benchmark::State& state) {
  Scene& scene = TheScene();
  PixelBuffer buffer(kWidth, kHeight);
  QtTextRenderer text(WindowFont());
  TGraphView view;
  view.Resize(kWidth, kHeight);
  const TGraphInputs inputs{scene.time, scene.potential, scene.record,
                            TGraphStyle{PenStyle::Dot, 10, colours::kRed, colours::kGrey, colours::kWhite}};
  for (auto _ : state) {
    RasterSurface surface(buffer, text);
    view.DrawGraphFrame(surface, inputs);
    benchmark::DoNotOptimize(buffer.data());
  }
}

// The parts of the curve on their own: the mapping of every point to its
// pixel, and the program's rasteriser drawing the polyline of those pixels
// (the same polyline the bare QPainter case draws). The mapping is the
// paint's own: stored points through double arithmetic.
void BM_MapPointsOnly(benchmark::State& state) {
  Scene& scene = TheScene();
  TGraphView view;
  view.Resize(kWidth, kHeight);
  PixelBuffer scratch(kWidth, kHeight);
  QtTextRenderer text(WindowFont());
  {
    RasterSurface surface(scratch, text);
    view.DrawGraphFrame(surface, TGraphInputs{scene.time, scene.potential, scene.record, TGraphStyle{}});
  }
  for (auto _ : state) {
    int sum = 0;
    for (const auto& p : scene.points) {
      sum += view.X(p.time);
      sum += view.Y(p.potential);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_RasterPolylineOnly(benchmark::State& state) {
  Scene& scene = TheScene();
  TGraphView view;
  view.Resize(kWidth, kHeight);
  PixelBuffer buffer(kWidth, kHeight);
  QtTextRenderer text(WindowFont());
  {
    RasterSurface surface(buffer, text);
    view.DrawGraphFrame(surface, TGraphInputs{scene.time, scene.potential, scene.record, TGraphStyle{}});
  }
  std::vector<TPoint> pixels;
  for (const auto& p : scene.points) pixels.push_back({view.X(p.time.Value()), view.Y(p.potential.Value())});
  for (auto _ : state) {
    RasterSurface surface(buffer, text);
    surface.SelectPen(TPen{PenStyle::Solid, 1, colours::kRed});
    surface.SetClip(view.GraphRect());
    surface.MoveTo(pixels.front().x, pixels.front().y);
    for (const TPoint& p : pixels) surface.LineTo(p.x, p.y);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// The four range labels as the frame draws them: opaque boxes, text through
// Qt's font engine.
void BM_LabelsOnly(benchmark::State& state) {
  PixelBuffer buffer(kWidth, kHeight);
  QtTextRenderer text(WindowFont());
  const TRect boxes[] = {{70, 775, 130, 795}, {1200, 775, 1260, 795}, {0, 765, 68, 785}, {0, 60, 68, 80}};
  const std::string labels[] = {"0 s" + std::string(14, ' '), std::string(13, ' ') + "160 s",
                                std::string(13, ' ') + "-1 V", std::string(13, ' ') + "1 V"};
  for (auto _ : state) {
    RasterSurface surface(buffer, text);
    for (int i = 0; i < 4; ++i) surface.DrawTextInBox(boxes[i], labels[i], i == 0 ? TextAlign::Left : TextAlign::Right);
    benchmark::DoNotOptimize(buffer.data());
  }
}

BENCHMARK(BM_FrameOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapPointsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RasterPolylineOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintGraphOnWindowSurface)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareQPainterPolyline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) { return galvo::bench::RunQtBenchmarks(argc, argv); }
