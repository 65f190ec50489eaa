#pragma once
// Seeded random numbers that are the same on every platform and standard library: the
// generator is the standard's 64-bit Mersenne twister, whose output the standard fixes, and
// every distribution is our own arithmetic over its draws (the standard library's
// distributions are free to differ between implementations, and do). So a seed, and a tape
// recorded under it, replay to one run in every build.

#include <cstdint>
#include <random>

#include "engine/core/math.hpp"

namespace wb {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1);
  void reseed(std::uint64_t seed);

  // Uniform integer in [min, max) — the upper bound is NOT included. max <= min gives min.
  std::int32_t range_int(std::int32_t min, std::int32_t max_exclusive);
  // Uniform real in [min, max] — both ends possible. max < min swaps them.
  float range_real(float min, float max);
  // Uniform real in [0, 1), with 53 random bits.
  double unit_real();
  // Uniform point inside the unit sphere (length <= 1).
  Vec3 inside_unit_sphere();

 private:
  // Uniform in [0, bound), bound >= 1.
  std::uint64_t below(std::uint64_t bound);

  std::mt19937_64 engine_;
};

}  // namespace wb
