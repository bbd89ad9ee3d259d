// The redraw a user waits for: a paint request on the program's window with
// a full run of 16001 points, as the window does it (the window colour
// filled, the frame, grid, labels and curve drawn by the program, the buffer
// blitted to the window's backing store and on to the screen), against
//
//   - QPainter doing the same work on a QImage of the same size (fill,
//     frame, dotted grid, opaque labels, the mapped curve clipped to the
//     graph) and blitting it the same way, on a paint request of a widget
//     of the client area's size with the same frames, status fields and
//     buttons over it;
//   - a memcpy of the client area's buffer: the floor no redraw can pass;
//   - QPainter drawing the polyline alone straight onto a widget of the same
//     size, flushed to the screen the same way (the goal: at most 1.1 x),
//     and the window's exposure (its buffer shown again, no drawing) against
//     the same polyline: what of a redraw is the window's own;
//   - that polyline drawn into an image and then the window's exposure: the
//     least a window that keeps its picture in a buffer can do.
//
// Each pair is timed in turns in one run; the ratio is the figure. Runs
// under whatever Qt platform is set (offscreen by default; an X server with
// QT_QPA_PLATFORM=xcb). Asserts nothing; prints its goal, met or short.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "PairTiming.h"
#include "QtBenchMain.h"
#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtCanvas.h"
#include "host/QtFonts.h"
#include "host/QtTextRenderer.h"
#include "host/QtWindowHost.h"
#include "platform/RasterSurface.h"
#include "support/StateAccess.h"

namespace galvo {
namespace {

constexpr int kPoints = 16001;

// The program with a run's worth of points on a 160 s, -1 .. 1 V graph.
class ProgramWindow {
 public:
  ProgramWindow() {
    scratch_ = std::filesystem::temp_directory_path() / ("galvo-paint-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(scratch_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_);
    SimulatedInstrumentOptions options;
    options.settingsFile = scratch_ / "simulator.conf";
    options.ownerDirectory = scratch_ / "owners";
    instrument_ = MakeSimulatedInstrument(options);
    app_ = std::make_unique<TMeasurementApp>(host_, instrument_->Parts());
    host_.Window().resize(1280, 860);
    host_.Show();
    app_->Start();
    TMainWindow& w = app_->mainWindow();
    testing::CurrentOf(w).record.timeMax.Set("160 s");
    testing::CurrentOf(w).DeriveValues();
    for (int i = 0; i < kPoints; ++i) {
      const Extended t = i * 0.01L;
      const Extended u = 0.6L * std::tanh((t - 80.0L) / 10.0L) + 0.002L * std::sin(t * 37.0L);
      testing::PointsOf(w).Append({*Real48::FromValue(t), *Real48::FromValue(u)});
    }
    Settle();
  }
  ~ProgramWindow() {
    app_.reset();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(scratch_);
  }
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // A paint request, answered as the event loop answers it.
  void Redraw() {
    host_.Invalidate();
    Settle();
  }
  // An exposure: the window shows its buffer again (the blit, the controls
  // over it, the flush to the screen) without the program drawing anything.
  void Expose() {
    host_.Canvas().update();
    Settle();
  }
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  QtCanvas& canvas() { return host_.Canvas(); }
  TMainWindow& window() { return app_->mainWindow(); }

 private:
  std::filesystem::path scratch_, previous_;
  std::unique_ptr<SimulatedInstrument> instrument_;
  QtWindowHost host_;
  std::unique_ptr<TMeasurementApp> app_;
};

// Made at the first benchmark, gone before the application.
std::unique_ptr<ProgramWindow>& TheWindowHeld() {
  static std::unique_ptr<ProgramWindow> window;
  return window;
}
ProgramWindow& TheWindow() {
  if (!TheWindowHeld()) TheWindowHeld() = std::make_unique<ProgramWindow>();
  return *TheWindowHeld();
}

// QPainter's way with the same picture.
class PainterWidget final : public QWidget {
 public:
  explicit PainterWidget(ProgramWindow& program)
      : image_(program.canvas().size(), QImage::Format_RGB32),
        graph_(testing::StateOf(program.window()).graph.GraphRect()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(program.canvas().size());
    const TMainWindow& w = program.window();
    for (const TDataPoint& p : testing::PointsOf(w))
      points_.push_back({static_cast<double>(p.time.Value()), static_cast<double>(p.potential.Value())});
    tMin_ = static_cast<double>(testing::CurrentOf(w).timeScale.minimum.Value());
    tMax_ = static_cast<double>(testing::CurrentOf(w).timeScale.maximum.Value());
    uMin_ = static_cast<double>(testing::CurrentOf(w).potentialScale.minimum.Value());
    uMax_ = static_cast<double>(testing::CurrentOf(w).potentialScale.maximum.Value());
    setFont(WindowFont());
    CopyChildren(program.canvas());
    show();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QRect g(graph_.left, graph_.top, graph_.Width(), graph_.Height());
    {
      QPainter p(&image_);
      p.fillRect(image_.rect(), QColor(0xC0, 0xC0, 0xC0));
      p.fillRect(480, 22, 820, 25, QColor(0xC0, 0xC0, 0xC0));
      p.setPen(Qt::black);
      p.drawRect(480, 22, 819, 24);
      p.fillRect(g, Qt::white);
      p.drawRect(g.adjusted(0, 0, -1, -1));
      // Zero lines, then a dotted grid of ten divisions.
      const int x0 = X(0), y0 = Y(0);
      p.drawLine(x0, g.top(), x0, g.bottom());
      p.drawLine(g.left(), y0, g.right(), y0);
      p.setPen(QPen(Qt::black, 0, Qt::DotLine));
      for (int k = 1; k < 10; ++k) {
        const int x = g.left() + g.width() * k / 10, y = g.top() + g.height() * k / 10;
        p.drawLine(x, g.top(), x, g.bottom());
        p.drawLine(g.left(), y, g.right(), y);
      }
      // The four labels, opaque boxes.
      p.setFont(font());
      p.setPen(Qt::black);
      const QRect boxes[] = {{g.left(), g.bottom() + 1, 60, 20},
                             {g.right() - 59, g.bottom() + 1, 60, 20},
                             {0, g.bottom() - 9, 68, 20},
                             {0, g.top() - 10, 68, 20}};
      const char* texts[] = {"0", "160 s", "-1", "1 V"};
      for (int i = 0; i < 4; ++i) {
        p.fillRect(boxes[i], Qt::white);
        p.drawText(boxes[i], (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop, texts[i]);
      }
      // The curve: every point mapped, clipped to the graph.
      polygon_.clear();
      polygon_.reserve(static_cast<qsizetype>(points_.size()));
      for (const auto& [t, u] : points_) polygon_ << QPoint(X(t), Y(u));
      p.setClipRect(g);
      p.setPen(QPen(Qt::black, 1));
      p.drawPolyline(polygon_);
    }
    QPainter(this).drawImage(0, 0, image_);
  }

 private:
  // The window's frames, status fields and buttons over the client area,
  // repainted with it as the window's are.
  void CopyChildren(const QWidget& canvas) {
    for (QObject* object : canvas.children()) {
      const auto* from = qobject_cast<const QWidget*>(object);
      if (!from) continue;
      QWidget* to = nullptr;
      if (const auto* button = qobject_cast<const QPushButton*>(from)) {
        to = new QPushButton(button->text(), this);
      } else if (const auto* label = qobject_cast<const QLabel*>(from)) {
        auto* copy = new QLabel(label->text(), this);
        copy->setAlignment(label->alignment());
        to = copy;
      } else if (const auto* frame = qobject_cast<const QFrame*>(from)) {
        auto* copy = new QFrame(this);
        copy->setFrameStyle(frame->frameStyle());
        copy->setLineWidth(frame->lineWidth());
        to = copy;
      } else {
        continue;
      }
      to->setAutoFillBackground(from->autoFillBackground());
      to->setPalette(from->palette());
      to->setFont(from->font());
      to->setFocusPolicy(Qt::NoFocus);
      to->setGeometry(from->geometry());
      to->setVisible(from->isVisible());
    }
  }

  int X(double t) const {
    return graph_.left + static_cast<int>(std::lround((t - tMin_) * graph_.Width() / (tMax_ - tMin_)));
  }
  int Y(double u) const {
    return graph_.bottom - static_cast<int>(std::lround((u - uMin_) * graph_.Height() / (uMax_ - uMin_)));
  }

  QImage image_;
  TRect graph_;
  std::vector<std::pair<double, double>> points_;
  QPolygon polygon_;
  double tMin_ = 0, tMax_ = 1, uMin_ = 0, uMax_ = 1;
};

// QPainter drawing the polyline alone: the run's points mapped in double
// precision and drawn, clipped to the graph, straight onto a widget of the
// client area's size (no fill, no frame, no labels, no controls), which is
// flushed to the screen like the window.
class PolylineWidget final : public QWidget {
 public:
  explicit PolylineWidget(ProgramWindow& program) : graph_(testing::StateOf(program.window()).graph.GraphRect()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(program.canvas().size());
    const TMainWindow& w = program.window();
    for (const TDataPoint& p : testing::PointsOf(w))
      points_.push_back({static_cast<double>(p.time.Value()), static_cast<double>(p.potential.Value())});
    tMin_ = static_cast<double>(testing::CurrentOf(w).timeScale.minimum.Value());
    tMax_ = static_cast<double>(testing::CurrentOf(w).timeScale.maximum.Value());
    uMin_ = static_cast<double>(testing::CurrentOf(w).potentialScale.minimum.Value());
    uMax_ = static_cast<double>(testing::CurrentOf(w).potentialScale.maximum.Value());
    show();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    polygon_.clear();
    polygon_.reserve(static_cast<qsizetype>(points_.size()));
    const double sx = graph_.Width() / (tMax_ - tMin_), sy = graph_.Height() / (uMax_ - uMin_);
    for (const auto& [t, u] : points_)
      polygon_ << QPoint(graph_.left + static_cast<int>(std::lround((t - tMin_) * sx)),
                         graph_.bottom - static_cast<int>(std::lround((u - uMin_) * sy)));
    QPainter p(this);
    p.setClipRect(graph_.left, graph_.top, graph_.Width(), graph_.Height());
    p.setPen(QPen(Qt::black, 1));
    p.drawPolyline(polygon_);
  }

 private:
  TRect graph_;
  std::vector<std::pair<double, double>> points_;
  QPolygon polygon_;
  double tMin_ = 0, tMax_ = 1, uMin_ = 0, uMax_ = 1;
};

void BM_WindowRedrawAgainstPolylineAlone(benchmark::State& state) {
  ProgramWindow& program = TheWindow();
  PolylineWidget polyline(program);
  ProgramWindow::Settle();
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { program.Redraw(); },
      [&] {
        polyline.update();
        ProgramWindow::Settle();
      });
  bench::ReportGoal("bench_qt_window_paint",
                    "full redraw of 16001 points, " + std::string(QGuiApplication::platformName().toStdString()) +
                        ", against a QPainter polyline alone to the screen (ratio of totals; rounds' ratios)",
                    bench::Bound::AtMost, 1.1, f.ratio, f.rounds);
}
BENCHMARK(BM_WindowRedrawAgainstPolylineAlone)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The part of a redraw that is the window's and not the program's drawing:
// an exposure against the same polyline. A redraw cannot cost less than it.
void BM_WindowExposureAgainstPolylineAlone(benchmark::State& state) {
  ProgramWindow& program = TheWindow();
  PolylineWidget polyline(program);
  ProgramWindow::Settle();
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { program.Expose(); },
      [&] {
        polyline.update();
        ProgramWindow::Settle();
      });
  const std::string text = bench::FigureText(f, "%.3f");
  bench::ReportFigure(
      "bench_qt_window_paint",
      "the window's exposure alone (its buffer and controls shown again, nothing drawn) against the same "
      "polyline alone: the least a redraw costs",
      text);
}
BENCHMARK(BM_WindowExposureAgainstPolylineAlone)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// QPainter drawing the same polyline into an image of the client area's
// size (nothing shown): with the window's exposure after it, the least work
// of any window that keeps its picture in a buffer of its own, as this one
// must (a run draws into it point by point, the tests read it).
class PolylineImage {
 public:
  explicit PolylineImage(ProgramWindow& program)
      : image_(program.canvas().size(), QImage::Format_RGB32),
        graph_(testing::StateOf(program.window()).graph.GraphRect()) {
    image_.fill(Qt::white);
    const TMainWindow& w = program.window();
    for (const TDataPoint& p : testing::PointsOf(w))
      points_.push_back({static_cast<double>(p.time.Value()), static_cast<double>(p.potential.Value())});
    tMin_ = static_cast<double>(testing::CurrentOf(w).timeScale.minimum.Value());
    tMax_ = static_cast<double>(testing::CurrentOf(w).timeScale.maximum.Value());
    uMin_ = static_cast<double>(testing::CurrentOf(w).potentialScale.minimum.Value());
    uMax_ = static_cast<double>(testing::CurrentOf(w).potentialScale.maximum.Value());
  }
  void Draw() {
    polygon_.clear();
    polygon_.reserve(static_cast<qsizetype>(points_.size()));
    const double sx = graph_.Width() / (tMax_ - tMin_), sy = graph_.Height() / (uMax_ - uMin_);
    for (const auto& [t, u] : points_)
      polygon_ << QPoint(graph_.left + static_cast<int>(std::lround((t - tMin_) * sx)),
                         graph_.bottom - static_cast<int>(std::lround((u - uMin_) * sy)));
    QPainter p(&image_);
    p.setClipRect(graph_.left, graph_.top, graph_.Width(), graph_.Height());
    p.setPen(QPen(Qt::black, 1));
    p.drawPolyline(polygon_);
  }

 private:
  QImage image_;
  TRect graph_;
  std::vector<std::pair<double, double>> points_;
  QPolygon polygon_;
  double tMin_ = 0, tMax_ = 1, uMin_ = 0, uMax_ = 1;
};

// The redraw against that least work: the polyline into an image, then the
// window's exposure. What is left over is the program's own drawing beyond
// the curve (the window colour, frame, grid and labels) and its exact
// mapping of every point.
void BM_WindowRedrawAgainstBufferedPolyline(benchmark::State& state) {
  ProgramWindow& program = TheWindow();
  PolylineImage polyline(program);
  ProgramWindow::Settle();
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { program.Redraw(); },
      [&] {
        polyline.Draw();
        program.Expose();
      });
  const std::string text = bench::FigureText(f, "%.3f");
  bench::ReportFigure("bench_qt_window_paint",
                      "full redraw against a QPainter polyline into an image followed by the window's exposure: the "
                      "least a window with a buffer of its own does",
                      text);
}
BENCHMARK(BM_WindowRedrawAgainstBufferedPolyline)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WindowRedrawAgainstQPainter(benchmark::State& state) {
  ProgramWindow& program = TheWindow();
  PainterWidget painter(program);
  ProgramWindow::Settle();
  const bench::PairFigures f = bench::TimeAgainst(
      state, [&] { program.Redraw(); },
      [&] {
        painter.update();
        ProgramWindow::Settle();
      });
  const std::string text = bench::FigureText(f, "%.3f");
  bench::ReportFigure(
      "bench_qt_window_paint",
      "full redraw against QPainter doing all of the window's work (fill, frame, grid, labels, curve) on "
      "an image under the same controls",
      text);
  state.counters["width"] = program.canvas().width();
  state.counters["height"] = program.canvas().height();
}
BENCHMARK(BM_WindowRedrawAgainstQPainter)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WindowRedrawAgainstMemcpy(benchmark::State& state) {
  ProgramWindow& program = TheWindow();
  const PixelBuffer& buffer = program.canvas().Buffer();
  const std::size_t bytes = static_cast<std::size_t>(buffer.width()) * buffer.height() * sizeof(std::uint32_t);
  std::vector<std::uint32_t> copy(bytes / sizeof(std::uint32_t));
  bench::TimeAgainst(
      state, [&] { program.Redraw(); },
      [&] {
        std::memcpy(copy.data(), buffer.data(), bytes);
        benchmark::DoNotOptimize(copy.data());
      });
}
BENCHMARK(BM_WindowRedrawAgainstMemcpy)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) {
  return galvo::bench::RunQtBenchmarks(argc, argv, [] { galvo::TheWindowHeld().reset(); });
}
