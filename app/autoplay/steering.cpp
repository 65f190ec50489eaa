#include "app/autoplay/steering.hpp"

#include <algorithm>
#include <cmath>

namespace app {

float stick_tenths(float value) {
  return std::round(std::clamp(value, -1.0f, 1.0f) * 10.0f) / 10.0f;
}

float bearing(const Pose& pose, float target_x, float target_z) {
  const double to =
      std::atan2(target_x - pose.position.x, target_z - pose.position.z) * 180.0 / M_PI;
  double off = std::fmod(to - pose.yaw_degrees + 540.0, 360.0) - 180.0;
  return static_cast<float>(off);
}

float ground_distance(const Pose& pose, float target_x, float target_z) {
  return std::hypot(target_x - pose.position.x, target_z - pose.position.z);
}

StickHold steer(const Pose& pose, float target_x, float target_z, bool at_animal,
                const Reach& reach) {
  const float off = bearing(pose, target_x, target_z);
  const float distance = ground_distance(pose, target_x, target_z);
  StickHold hold;
  // 12 degrees off turns at full stick; nearer, the turn eases so it does not overshoot.
  hold.horizontal = stick_tenths(off / 12.0f);
  if (at_animal && distance < reach.stop) {
    hold.vertical = distance < reach.back_off ? -0.4f : 0.0f;
    hold.bite = std::abs(off) < kFaceTolerance;
  } else {
    hold.vertical = std::abs(off) < 50.0f ? 1.0f : 0.3f;
    hold.bite = at_animal && distance < kMeleeReach && std::abs(off) < kFaceTolerance;
  }
  return hold;
}

}  // namespace app
