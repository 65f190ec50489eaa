#include "engine/core/random.hpp"

#include <utility>

namespace wb {

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::reseed(std::uint64_t seed) {
  engine_.seed(seed);
}

std::uint64_t Random::below(std::uint64_t bound) {
  // A plain modulo would favour the low values: draws under 2^64 mod bound, the incomplete
  // run of `bound` values at the bottom, are drawn again (at most half of all draws).
  const std::uint64_t incomplete = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t draw = engine_();
    if (draw >= incomplete) {
      return draw % bound;
    }
  }
}

std::int32_t Random::range_int(std::int32_t min, std::int32_t max_exclusive) {
  if (max_exclusive <= min) {
    return min;
  }
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
  return static_cast<std::int32_t>(min + static_cast<std::int64_t>(below(span)));
}

float Random::range_real(float min, float max) {
  if (max < min) {
    std::swap(min, max);
  }
  // Draw on a closed interval: 2^24 evenly spaced steps, both ends included.
  constexpr std::uint64_t kSteps = 1u << 24;
  const double u = static_cast<double>(below(kSteps + 1)) / kSteps;
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

double Random::unit_real() {
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

Vec3 Random::inside_unit_sphere() {
  for (;;) {
    // One statement each: the order in which a call's arguments are evaluated differs
    // between compilers, and with it which draw lands on which axis.
    const float x = range_real(-1.0f, 1.0f);
    const float y = range_real(-1.0f, 1.0f);
    const float z = range_real(-1.0f, 1.0f);
    const Vec3 p(x, y, z);
    if (glm::dot(p, p) <= 1.0f) {
      return p;
    }
  }
}

}  // namespace wb
