#pragma once
// The entry of a benchmark that needs a Qt application: offscreen unless
// QT_QPA_PLATFORM names another platform (an X server, say). Exits with 1
// when a goal the benchmarks judged is short.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

#include "Goals.h"

namespace galvo::bench {

// `beforeQuit` lets go of what the benchmarks kept of Qt while the
// application still exists.
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (beforeQuit) beforeQuit();
  return PrintGoals();
}

}  // namespace galvo::bench
