// Printing a run's worth of points (16001) to a PDF file at 300 pixels per
// inch: the program's whole page (frame, header, ticks, the curve as the
// program's own pixels) against a bare QPainter polyline of the same points
// written to a PDF of the same paper and resolution. Reports both (their
// ratio is the figure to watch) and the files' sizes. Asserts nothing.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygon>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <vector>

#include "QtBenchMain.h"
#include "config/SettingsRecord.h"
#include "core/Rounding.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "graph/GraphMapping.h"
#include "host/QtPrintJob.h"
#include "print/PrintedPage.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

constexpr int kPoints = 16001;

struct Scene {
  TMeasurementRecord record = TMeasurementRecord::Default();
  TAxisScale time = *ParseTimeRange("0", "160 s");
  TAxisScale potential = *ParsePotentialRange("-1", "1 V");
  std::vector<TDataPoint> points;
  TPrintLayout layout = TSettingsRecord::Default().printLayout;
  QTemporaryDir folder;
  Scene() {
    for (int i = 0; i < kPoints; ++i) {
      const Extended t = i * 0.01L;
      const Extended u = 0.6L * std::tanh((t - 80.0L) / 10.0L) + 0.002L * std::sin(t * 37.0L);
      points.push_back({*Real48::FromValue(t), *Real48::FromValue(u)});
    }
  }
  TPageContent Content() const { return {record, time, potential, points, true, {}}; }
  std::filesystem::path File(const char* name) const {
    return folder.filePath(QString::fromLatin1(name)).toStdString();
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

QPageLayout A4() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()); }

void BM_PrintPageToPdf(benchmark::State& state) {
  Scene& scene = TheScene();
  const std::filesystem::path file = scene.File("page.pdf");
  for (auto _ : state) {
    QtPrintJob job(file, A4());
    const TPrintOutcome outcome = PrintPage(job, scene.Content(), scene.layout, false);
    if (!outcome.ok()) state.SkipWithError(PrintFailureMessage(outcome).c_str());
  }
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(file));
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// The same pixels of the curve the page computes, drawn by the painter as
// one polyline on a PDF of the same paper at 300 pixels per inch.
void BM_BarePolylineToPdf(benchmark::State& state) {
  Scene& scene = TheScene();
  const TRect frame = PageFrame(scene.layout, kPdfPixelsPerInch, kPdfPixelsPerInch).rect;
  const Extended sx = Real48::FromValueSaturating(frame.Width() / 160.0L).Value();
  const Extended sy = Real48::FromValueSaturating(frame.Height() * 0.5L / 2.0L).Value();
  QPolygon polygon;
  for (const TDataPoint& p : scene.points)
    polygon << QPoint(LimitedPixel(frame.left, sx * p.time.Value()),
                      LimitedPixel(frame.bottom, -(sy * (p.potential.Value() + 1.0L))));
  const QString file = QString::fromStdString(scene.File("bare.pdf").string());
  for (auto _ : state) {
    QPdfWriter writer(file);
    writer.setPageLayout(A4());
    writer.setResolution(kPdfPixelsPerInch);
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolyline(polygon);
    painter.end();
  }
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(file.toStdString()));
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_PrintPageToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePolylineToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) { return galvo::bench::RunQtBenchmarks(argc, argv); }
