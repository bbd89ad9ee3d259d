/*
 * Expands one seed into four state words that Next() advances, with Uniform() and Gaussian()
 * drawing on that same stream, so equal seeds and equal call orders repeat the values.
 */
#include "drivers/sim/NoiseSource.h"

#include <cmath>

namespace galvo {
namespace {

// Advances the caller's x; distinct x give distinct words, so the four seeded words are never all
// zero, a state Next() could not leave.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// k must be 1 to 63; 0 would shift by 64, which is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

NoiseSource::NoiseSource(std::uint64_t seed) {
  for (auto& s : state_) s = SplitMix64(seed);
}

std::uint64_t NoiseSource::Next() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
double NoiseSource::Uniform() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

// Marsaglia's polar method: two normal values per accepted pair.
double NoiseSource::Gaussian() {
  if (haveSpare_) {
    haveSpare_ = false;
    return spare_;
  }
  double u = 0.0, v = 0.0, s = 0.0;
  do {
    u = 2.0 * Uniform() - 1.0;
    v = 2.0 * Uniform() - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  // s = 0 was rejected above because log(0) is infinite.
  const double factor = std::sqrt(-2.0 * std::log(s) / s);
  spare_ = v * factor;
  haveSpare_ = true;
  return u * factor;
}

}  // namespace galvo
