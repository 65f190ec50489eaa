/*
 * Pins the rotation, interpolation and distance helpers at their edges: vertical and zero
 * directions, and factors outside zero to one. Results that pass through trigonometry are compared
 * within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/math.hpp"

namespace wb {
namespace {

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
  struct Case {
    Vec3 direction;
  };
  // Straight up and down are parallel to the up axis, which alone then cannot fix the roll; the
  // lengths differ from one, so the expected vector is normalized.
  for (Vec3 d : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(1, 1, 1), Vec3(0, 1, 0), Vec3(0, -3, 0)}) {
    Quat q = look_rotation(d);
    Vec3 f = q * kForward;
    Vec3 n = glm::normalize(d);
    EXPECT_NEAR(f.x, n.x, 1e-5);
    EXPECT_NEAR(f.y, n.y, 1e-5);
    EXPECT_NEAR(f.z, n.z, 1e-5);
  }
  // Level directions keep the up axis up.
  Vec3 up = look_rotation({3, 0, 4}) * kWorldUp;
  EXPECT_NEAR(up.y, 1.0f, 1e-5);
  // A zero direction is the identity.
  Quat z = look_rotation({0, 0, 0});
  EXPECT_NEAR(z.w, 1.0f, 1e-6);
}

TEST(Math, InterpolationFactorsAreClampedToZeroAndOne) {
  EXPECT_FLOAT_EQ(lerp_clamped(0.0f, 10.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(lerp_clamped(0.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(lerp_clamped(0.0f, 10.0f, -1.0f), 0.0f);
  Vec3 v = lerp_clamped(Vec3(0), Vec3(2, 4, 6), 2.0f);
  EXPECT_FLOAT_EQ(v.z, 6.0f);
  Quat a = identity_rotation();
  Quat b = euler_degrees({0, 90, 0});
  Quat over = slerp_clamped(a, b, 5.0f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::abs(glm::dot(over, b)), 1.0f, 1e-5);
  Quat half = slerp_clamped(a, b, 0.5f);
  EXPECT_NEAR(to_euler_degrees(half).y, 45.0f, 1e-3);
}

TEST(Math, DistanceIsEuclidean) {
  // 9 + 16 + 144 = 169, whose root is 13.
  EXPECT_FLOAT_EQ(distance({0, 0, 0}, {3, 4, 12}), 13.0f);
}

}  // namespace
}  // namespace wb
