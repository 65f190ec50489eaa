/*
 * Runs tables of cases through saturate_cast, which turns a double into an integer and stops at
 * the type's ends, and through step_within, which adds a 64-bit delta to a 32-bit value and keeps
 * the result between two bounds. Each check prints its inputs, so a failing row can be told from
 * the others.
 */
#include "engine/core/saturate.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace wb {
namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kTop64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kBottom64 = std::numeric_limits<std::int64_t>::min();

TEST(SaturateCast, StopsRealsAtTheEndsOfTheIntegerType) {
  struct Case {
    double value;
    std::int32_t to32;
    std::int64_t to64;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Fractions are cut toward zero, so -2.9 gives -2, and NaN gives 0. 2147483648.0 is one past the
  // 32-bit top but fits in 64 bits, so its row expects kTop in one column and the value itself in
  // the other.
  const Case cases[] = {
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {2.9, 2, 2},
      {-2.9, -2, -2},
      {2147483647.0, kTop, 2147483647},
      {2147483648.0, kTop, 2147483648},
      {-2147483649.0, kBottom, -2147483649},
      {1e30, kTop, kTop64},
      {-1e30, kBottom, kBottom64},
      {9223372036854775807.0, kTop, kTop64},  // rounds up to 2^63, one past the end
      {-9223372036854775808.0, kBottom, kBottom64},
      {inf, kTop, kTop64},
      {-inf, kBottom, kBottom64},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saturate_cast<std::int32_t>(c.value), c.to32) << c.value;
    EXPECT_EQ(saturate_cast<std::int64_t>(c.value), c.to64) << c.value;
  }
}

TEST(StepWithin, StopsAtTheEndsInsteadOfWrapping) {
  struct Case {
    std::int32_t value;
    std::int64_t delta;
    std::int32_t low;
    std::int32_t high;
    std::int32_t expected;
  };
  // kTop + kTop64 overflows even 64-bit arithmetic, so widening the value before a plain addition
  // is not enough. kBottom + kTop64 does fit, as 9223372034707292159, and has to come down to
  // kTop.
  const Case cases[] = {
      {5, 1, kBottom, kTop, 6},
      {kTop, 1, kBottom, kTop, kTop},
      {kBottom, -1, kBottom, kTop, kBottom},
      {kTop, kTop64, kBottom, kTop, kTop},
      {kBottom, kBottom64, kBottom, kTop, kBottom},
      {kBottom, kTop64, kBottom, kTop, kTop},
      {0, -1, 0, 3, 0},
      {3, 1, 0, 3, 3},
      {2, 1, 0, 3, 3},
      {kTop, 1, 0, 3, 3},  // a value set outside the bounds comes back inside
      {-7, -1, 0, 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(step_within(c.value, c.delta, c.low, c.high), c.expected)
        << c.value << " + " << c.delta << " within " << c.low << ".." << c.high;
  }
}

}  // namespace
}  // namespace wb
