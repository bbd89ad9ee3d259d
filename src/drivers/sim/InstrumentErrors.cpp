#include "drivers/sim/InstrumentErrors.h"

#include "drivers/sim/NoiseSource.h"

namespace galvo {
namespace {

// A magnitude in [low, high) with a random sign.
double SignedBetween(NoiseSource& random, double low, double high) {
  const double magnitude = low + (high - low) * random.Uniform();
  return (random.Next() & 1) ? -magnitude : magnitude;
}

double GainNearOne(NoiseSource& random) { return 1.0 + 0.01 * (random.Uniform() - 0.5); }

}  // namespace

InstrumentErrors InstrumentErrors::Ideal() {
  InstrumentErrors e;
  e.adcGain.fill(1.0);
  e.currentGain.fill(1.0);
  return e;
}

InstrumentErrors InstrumentErrors::FromSeed(std::uint64_t seed) {
  // A stream of its own, so the errors do not depend on how much noise was drawn.
  NoiseSource random(seed ^ 0x5EED0F1E2303ULL);
  InstrumentErrors e;
  for (std::size_t r = 0; r < kAdcRangeCount; ++r) {
    e.adcOffset[r] = SignedBetween(random, 1e-4, 1e-3);
    e.adcGain[r] = GainNearOne(random);
  }
  for (std::size_t c = 0; c < kVornRangeCount; ++c) {
    e.currentOffset[c] = SignedBetween(random, 2e-4, 2e-3);
    e.currentGain[c] = GainNearOne(random);
  }
  return e;
}

}  // namespace galvo
