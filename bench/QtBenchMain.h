#pragma once
// The entry of a benchmark that needs a Qt application: offscreen unless
// QT_QPA_PLATFORM names another platform (an X server, say). Exits with 1
// when a goal the benchmarks judged is short.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "Goals.h"

namespace galvo::bench {

inline int RunQtBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return PrintGoals();
}

}  // namespace galvo::bench
