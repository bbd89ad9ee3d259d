#pragma once
// A small seeded random source (xoshiro256** seeded through splitmix64) for
// the conversion noise and the instrument's fixed errors. No allocation, no
// lock: it is drawn from once per conversion.

#include <cstdint>

namespace galvo {

class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed);

  std::uint64_t Next();
  // Uniform in [0, 1).
  double Uniform();
  // Standard normal (mean 0, deviation 1).
  double Gaussian();

 private:
  std::uint64_t state_[4];
  double spare_ = 0.0;
  bool haveSpare_ = false;
};

}  // namespace galvo
