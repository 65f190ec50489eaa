#pragma once
// Steering with the joystick as a thumb does, either way the stick can steer:
//   - direct: point the stick where the target lies on the screen (up the stick is the way
//     the camera looks), fully to walk there, a little to turn to an animal within reach,
//     and let go to stand and bite;
//   - turn: turn toward the target with the horizontal axis (harder the further off it
//     lies), walk with the vertical axis once roughly facing it, and at an animal stand off
//     a little so that the bite reaches without pushing it away.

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
// With `body_width`, it bites once the snake points anywhere at an animal's body that wide
// (seen from nearby it spans more than kFaceTolerance), as a person's eye judges it.
struct Reach {
  float stop = kMeleeReach;
  float back_off = 1.6f;
  float body_width = 0.0f;
};

// `at_animal`: the target is an animal to bite (stand off at reach), else a point to reach
// (walk onto it). Turning the snake with the horizontal axis.
StickHold steer(const Pose& pose, float target_x, float target_z, bool at_animal,
                const Reach& reach = {});
// The same with the stick pointing the way to go; `camera_yaw` is the camera's heading on
// the ground (as Pose::yaw_degrees). Within reach of an animal it never steps back, which
// would turn the snake round.
StickHold steer_direct(const Pose& pose, float camera_yaw, float target_x, float target_z,
                       bool at_animal, const Reach& reach = {});
// A stick held `length` along `degrees` (0 up the stick, 90 right), in hundredths.
StickHold stick_towards(float degrees, float length);

// An axis value in tenths (clamped to -1..1), as a thumb holds a stick: fewer changes, a
// shorter tape.
float stick_tenths(float value);

// Degrees from the player's facing to the target, -180..180 (positive: to the right).
float bearing(const Pose& pose, float target_x, float target_z);
float ground_distance(const Pose& pose, float target_x, float target_z);

}  // namespace app
