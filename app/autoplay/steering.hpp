#pragma once
// Steering with the joystick as a thumb does: turn toward the target with the horizontal
// axis (harder the further off it lies), walk with the vertical axis once roughly facing
// it, and at an animal stand off a little so that the bite reaches without pushing it away.

#include "app/autoplay/screen_reader.hpp"

namespace app {

struct StickHold {
  float horizontal = 0.0f;
  float vertical = 0.0f;
  bool bite = false;  // facing an animal within reach: a bite would land
};

// From the bite ray's reach, a little inside it, measured from the player's centre.
inline constexpr float kMeleeReach = 3.3f;
// Degrees off the animal that still bite it.
inline constexpr float kFaceTolerance = 7.0f;
// A point to walk to is reached this close.
inline constexpr float kArrived = 0.8f;

// How near an animal the player walks before it stands and bites: within `stop` it stands,
// and closer than `back_off` it steps back (the bite's ray starts past an animal it touches).
struct Reach {
  float stop = kMeleeReach;
  float back_off = 1.6f;
};

// `at_animal`: the target is an animal to bite (stand off at reach), else a point to reach
// (walk onto it).
StickHold steer(const Pose& pose, float target_x, float target_z, bool at_animal,
                const Reach& reach = {});

// An axis value in tenths (clamped to -1..1), as a thumb holds a stick: fewer changes, a
// shorter tape.
float stick_tenths(float value);

// Degrees from the player's facing to the target, -180..180 (positive: to the right).
float bearing(const Pose& pose, float target_x, float target_z);
float ground_distance(const Pose& pose, float target_x, float target_z);

}  // namespace app
