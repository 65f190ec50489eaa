// The run's random numbers: what each distribution draws first from a seed is pinned, so a
// build with another standard library or compiler that drew differently fails here before
// its replays and digests drift.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>

#include "engine/core/random.hpp"

namespace wb {
namespace {

TEST(Random, TheFirstDrawsOfASeedAreTheSameInEveryBuild) {
  // A fixed array, not a vector: a std::vector<int> grown here would be the one the
  // sanitizer build's GoogleTest (built without vector annotations) links against.
  Random ints(1);
  std::array<int, 8> drawn{};
  for (int& n : drawn) {
    n = ints.range_int(0, 10);
  }
  EXPECT_EQ(drawn, (std::array<int, 8>{8, 2, 0, 6, 4, 9, 8, 5}));

  Random wide(1);
  EXPECT_EQ(wide.range_int(INT_MIN, INT_MAX), 1571695815);
  EXPECT_EQ(wide.range_int(INT_MIN, INT_MAX), -972780386);

  Random reals(1);
  EXPECT_FLOAT_EQ(reals.range_real(-2.0f, 3.0f), 1.34365463f);
  EXPECT_FLOAT_EQ(reals.range_real(-2.0f, 3.0f), 0.632834613f);
  EXPECT_FLOAT_EQ(reals.range_real(-2.0f, 3.0f), -1.59338129f);

  Random units(1);
  EXPECT_DOUBLE_EQ(units.unit_real(), 0.13387664401253263);
  EXPECT_DOUBLE_EQ(units.unit_real(), 0.13640703636619722);

  Random points(1);
  const Vec3 first = points.inside_unit_sphere();
  EXPECT_FLOAT_EQ(first.x, 0.337461829f);
  EXPECT_FLOAT_EQ(first.y, 0.0531338453f);
  EXPECT_FLOAT_EQ(first.z, -0.837352514f);
  const Vec3 second = points.inside_unit_sphere();
  EXPECT_FLOAT_EQ(second.x, -0.267563939f);
  EXPECT_FLOAT_EQ(second.y, 0.0570716858f);
  EXPECT_FLOAT_EQ(second.z, 0.636684299f);
}

TEST(Random, IntegerUpperBoundIsExcludedAndRealBoundsAreIncluded) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.range_int(1, 5);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(r.range_int(3, 3), 3);
  EXPECT_EQ(r.range_int(3, -3), 3);
  EXPECT_EQ(r.range_int(INT_MAX - 1, INT_MAX), INT_MAX - 1);
  for (int i = 0; i < 2000; ++i) {
    float f = r.range_real(2.0f, 5.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 5.0f);
    float swapped = r.range_real(5.0f, 2.0f);
    ASSERT_GE(swapped, 2.0f);
    ASSERT_LE(swapped, 5.0f);
    double u = r.unit_real();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  EXPECT_FLOAT_EQ(r.range_real(4.0f, 4.0f), 4.0f);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_LE(glm::length(r.inside_unit_sphere()), 1.0f + 1e-6f);
  }
}

TEST(Random, TheSameSeedRepeatsTheSameRunAndReseedingStartsItAgain) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.range_int(0, 1000), b.range_int(0, 1000));
  }
  a.reseed(42);
  Random fresh(42);
  EXPECT_EQ(a.range_int(0, 1000), fresh.range_int(0, 1000));
}

}  // namespace
}  // namespace wb
