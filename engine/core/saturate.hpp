#pragma once
// Whole numbers that stop at their ends. Data and scripts can hold any real and any 32-bit
// integer; converting such a value, or stepping it, must never wrap around or be undefined.
// These are the one place where that is decided: a value past an end becomes that end.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace wb {

// The integer nearest to `value` toward zero, or the type's end that `value` lies beyond.
// Not-a-number gives 0.
template <std::integral Int>
constexpr Int saturate_cast(double value) {
  constexpr Int lowest = std::numeric_limits<Int>::min();
  constexpr Int highest = std::numeric_limits<Int>::max();
  if (std::isnan(value)) {
    return 0;
  }
  // Both ends are powers of two (or zero) minus at most one: the doubles below are exact
  // or round up to the next power, so the comparisons keep every cast in range.
  if (value <= static_cast<double>(lowest)) {
    return lowest;
  }
  if (value >= static_cast<double>(highest)) {
    return highest;
  }
  return static_cast<Int>(value);
}

// `value` moved by `delta`, stopped at `low` and `high` (by default the ends of a 32-bit
// integer). Every integer that an operation steps (a button's +1, a balance's +50) goes
// through here. A value already outside [low, high] is brought back inside.
constexpr std::int32_t step_within(std::int32_t value, std::int64_t delta,
                                   std::int32_t low = std::numeric_limits<std::int32_t>::min(),
                                   std::int32_t high = std::numeric_limits<std::int32_t>::max()) {
  // A delta beyond the whole 32-bit span lands on an end anyway; cutting it first keeps the
  // 64-bit sum itself from overflowing.
  constexpr std::int64_t span = std::int64_t{1} << 32;
  const std::int64_t step = delta < -span ? -span : (delta > span ? span : delta);
  const std::int64_t sum = static_cast<std::int64_t>(value) + step;
  return static_cast<std::int32_t>(sum < low ? low : (sum > high ? high : sum));
}

}  // namespace wb
