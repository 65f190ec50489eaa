/*
 * Turns a player's pose and a target on the ground into joystick axes and a bite flag. steer and
 * steer_direct both measure the target with bearing and ground_distance and judge the bite with
 * aimed; the first turns by the horizontal axis, the second points the stick relative to the
 * camera. Nothing is kept between calls, so a result depends on its arguments alone.
 */
#include "app/autoplay/steering.hpp"

#include <algorithm>
#include <cmath>

namespace app {

float stick_tenths(float value) {
  return std::round(std::clamp(value, -1.0f, 1.0f) * 10.0f) / 10.0f;
}

float bearing(const Pose& pose, float target_x, float target_z) {
  // With x as atan2's first argument, 0 degrees lies along +z and 90 along +x.
  const double to =
      std::atan2(target_x - pose.position.x, target_z - pose.position.z) * 180.0 / M_PI;
  // Wraps to the short way round: a difference of 350 gives fmod(890, 360) - 180 = -10. The 540
  // keeps the sum from going negative for a yaw from 0 to 360.
  double off = std::fmod(to - pose.yaw_degrees + 540.0, 360.0) - 180.0;
  return static_cast<float>(off);
}

float ground_distance(const Pose& pose, float target_x, float target_z) {
  return std::hypot(target_x - pose.position.x, target_z - pose.position.z);
}

namespace {

bool aimed(float off, float distance, const Reach& reach) {
  // Half the angle the body spans: 2 wide at distance 2 gives atan2(1, 2), about 27 degrees.
  // Almost on top of the target, 1.6 radians allows about 92.
  const float body = distance > 1e-3f ? std::atan2(reach.body_width * 0.5f, distance) : 1.6f;
  return std::abs(off) < std::max(kFaceTolerance, static_cast<float>(body * 180.0 / M_PI));
}

}  // namespace

StickHold steer(const Pose& pose, float target_x, float target_z, bool at_animal,
                const Reach& reach) {
  const float off = bearing(pose, target_x, target_z);
  const float distance = ground_distance(pose, target_x, target_z);
  StickHold hold;
  // 12 degrees off turns at full stick; nearer, the turn eases so it does not overshoot.
  hold.horizontal = stick_tenths(off / 12.0f);
  if (at_animal && distance < reach.stop) {
    hold.vertical = distance < reach.back_off ? -0.4f : 0.0f;
    hold.bite = aimed(off, distance, reach);
  } else {
    hold.vertical = std::abs(off) < 50.0f ? 1.0f : 0.3f;
    hold.bite = at_animal && distance < kMeleeReach && aimed(off, distance, reach);
  }
  return hold;
}

StickHold stick_towards(float degrees, float length) {
  // Hundredths: a direction true to half a degree, and still a short tape.
  const auto hundredths = [](double v) {
    // Adding 0.0f turns a rounded -0 into 0.
    return static_cast<float>(std::round(std::clamp(v, -1.0, 1.0) * 100.0) / 100.0) + 0.0f;
  };
  const double rad = degrees * M_PI / 180.0;
  StickHold hold;
  hold.horizontal = hundredths(std::sin(rad) * length);
  hold.vertical = hundredths(std::cos(rad) * length);
  return hold;
}

StickHold steer_direct(const Pose& pose, float camera_yaw, float target_x, float target_z,
                       bool at_animal, const Reach& reach) {
  const float off = bearing(pose, target_x, target_z);
  const float distance = ground_distance(pose, target_x, target_z);
  Pose seen_from_camera = pose;
  seen_from_camera.yaw_degrees = camera_yaw;
  const float on_screen = bearing(seen_from_camera, target_x, target_z);
  const bool facing = aimed(off, distance, reach);
  StickHold hold;
  if (at_animal && distance < reach.stop) {
    // A nudge turns the snake to it (it creeps a little); facing it, let go and bite.
    if (!facing) {
      hold = stick_towards(on_screen, 0.3f);
    }
  } else {
    hold = stick_towards(on_screen, 1.0f);
  }
  hold.bite = at_animal && distance < kMeleeReach && facing;
  return hold;
}

}  // namespace app
