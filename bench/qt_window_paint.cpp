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
//   - a memcpy of the client area's buffer: the floor no redraw can pass.
//
// Each pair is timed in turns in one run; the ratio is the figure. Runs
// under whatever Qt platform is set (offscreen by default; an X server with
// QT_QPA_PLATFORM=xcb). Asserts nothing.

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
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "PairTiming.h"
#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtCanvas.h"
#include "host/QtFonts.h"
#include "host/QtWindowHost.h"
#include "host/QtTextRenderer.h"
#include "platform/RasterSurface.h"
#include "QtBenchMain.h"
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

ProgramWindow& TheWindow() {
  static ProgramWindow window;
  return window;
}

// QPainter's way with the same picture.
class PainterWidget final : public QWidget {
 public:
  explicit PainterWidget(ProgramWindow& program)
      : image_(program.canvas().size(), QImage::Format_RGB32), graph_(testing::StateOf(program.window()).graph.GraphRect()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(program.canvas().size());
    const TMainWindow& w = program.window();
    for (const TDataPoint& p : testing::PointsOf(w)) points_.push_back({static_cast<double>(p.time.Value()), static_cast<double>(p.potential.Value())});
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
      const QRect boxes[] = {{g.left(), g.bottom() + 1, 60, 20}, {g.right() - 59, g.bottom() + 1, 60, 20},
                             {0, g.bottom() - 9, 68, 20}, {0, g.top() - 10, 68, 20}};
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

  int X(double t) const { return graph_.left + static_cast<int>(std::lround((t - tMin_) * graph_.Width() / (tMax_ - tMin_))); }
  int Y(double u) const {
    return graph_.bottom - static_cast<int>(std::lround((u - uMin_) * graph_.Height() / (uMax_ - uMin_)));
  }

  QImage image_;
  TRect graph_;
  std::vector<std::pair<double, double>> points_;
  QPolygon polygon_;
  double tMin_ = 0, tMax_ = 1, uMin_ = 0, uMax_ = 1;
};

void BM_WindowRedrawAgainstQPainter(benchmark::State& state) {
  ProgramWindow& program = TheWindow();
  PainterWidget painter(program);
  ProgramWindow::Settle();
  bench::TimeAgainst(
      state, [&] { program.Redraw(); },
      [&] {
        painter.update();
        ProgramWindow::Settle();
      });
  state.counters["width"] = program.canvas().width();
  state.counters["height"] = program.canvas().height();
}
BENCHMARK(BM_WindowRedrawAgainstQPainter)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
BENCHMARK(BM_WindowRedrawAgainstMemcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) { return galvo::bench::RunQtBenchmarks(argc, argv); }
