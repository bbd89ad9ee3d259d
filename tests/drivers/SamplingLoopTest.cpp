// The sampling loop runs with interrupts masked between two timer readings:
// it must not allocate. This program counts every allocation it makes.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SimTestSupport.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace galvo {
namespace {

TEST(SamplingLoop, ConvertsAndReadsTheTimerWithoutAllocating) {
  for (const char* settings : {"", "load = resistor\n"}) {
    SCOPED_TRACE(settings);
    simtest::SimBench bench{settings};
    auto sim = bench.Make();
    simtest::StartCurrent(*sim, 1e-6);
    sim->TimersReset(1);
    sim->TimersStart(1);
    const long before = allocations.load();
    std::uint64_t sum = 0;
    // 70 s of a run: through the transition, across many steps of the cell.
    sim->clock().SetConversionSeconds(1e-3);
    while (sim->TimersElapsed(1) < 70.0) {
      sim->AdcStartConversion();
      sum += sim->AdcReadRaw();
    }
    sum += static_cast<std::uint64_t>(sim->AdcRawToVolts(static_cast<double>(sum % 65536)) + 10.0);
    EXPECT_EQ(allocations.load(), before);
    EXPECT_GT(sum, 0u);
  }
}

}  // namespace
}  // namespace galvo
