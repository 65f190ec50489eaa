#pragma once
// The game tests' clock: frames of a fixed 1/60 s, run one by one or for a span of time.

#include "engine/core/world.hpp"

namespace game::test {

inline constexpr double kDt = 1.0 / 60.0;

// Runs as many frames of kDt as make up `seconds` (rounded to the nearest frame).
inline void run(wb::World& world, double seconds) {
  const int frames = static_cast<int>(seconds / kDt + 0.5);
  for (int i = 0; i < frames; ++i) {
    world.frame(kDt);
  }
}

}  // namespace game::test
