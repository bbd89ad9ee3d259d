// Cost of rounding a value to Real48 and of reading one back: every stored
// sample, axis value and driver argument passes through these.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/Real48.h"

namespace {

using galvo::Extended;
using galvo::Real48;

// Magnitudes from 1E-30 to 1E30 of both signs, with zeros, tiny values and
// values beyond the limit mixed in.
constexpr std::size_t kCount = 4096;  // a power of two: the index wraps by a mask

std::vector<Extended> Spread() {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> decade(-30.0, 30.0);
  std::vector<Extended> values(kCount);
  for (std::size_t i = 0; i < values.size(); ++i) {
    Extended x = std::pow(10.0L, static_cast<Extended>(decade(random)));
    if (i % 2) x = -x;
    if (i % 97 == 0) x = 0;
    if (i % 101 == 0) x = 1e-45L;
    if (i % 103 == 0) x = 1e40L;
    values[i] = x;
  }
  return values;
}

void BM_FromValue(benchmark::State& state) {
  const std::vector<Extended> values = Spread();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Real48::FromValue(values[i]));
    i = (i + 1) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FromValue);

void BM_Value(benchmark::State& state) {
  std::vector<Real48> values;
  for (const Extended x : Spread()) values.push_back(Real48::FromValueSaturating(x));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(values[i].Value());
    i = (i + 1) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Value);

}  // namespace

BENCHMARK_MAIN();
