#pragma once
// The entry of a benchmark that needs a Qt application: offscreen unless
// QT_QPA_PLATFORM names another platform (an X server, say).

#include <benchmark/benchmark.h>

#include <QApplication>

namespace galvo::bench {

inline int RunQtBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace galvo::bench
