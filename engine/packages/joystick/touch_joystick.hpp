#pragma once
// The touch joystick: the steering axes and the movement they give the player.
//
// Axes, each in -1..1:
//   - "Horizontal" and "Vertical", the stick's: the value held for each with hold_axis (the
//     runner's `axis` command, a gamepad, the autoplayer) plus the on-screen stick's offset
//     (set_stick), clamped to -1..1;
//   - "Turn" and "Walk", the arrow keys': always steered by turning (below).
// Every source keeps its value until it is given another one. Reading "Horizontal" or
// "Vertical" gives the stick's value plus the keys' ("Turn" adds to "Horizontal", "Walk" to
// "Vertical"), clamped, so what reads the axes sees any steering.
//
// The on-screen stick: input turns a touch or mouse drag that began on the stick into an
// offset with stick_offset_from_drag() and passes it to set_stick() while the drag lasts,
// and set_stick({0, 0}) when it ends. x is "Horizontal" (right is positive), y is
// "Vertical" (up the screen is positive).
//
// Each frame (per-frame hook, scaled frame time dt) it steers the CharacterMover of its
// `target` object in one of two ways, by `steering`:
//   - direct (the default): the stick points where the target goes, as the screen shows it:
//     up the stick is the way `view` (the camera) looks, flattened onto the ground, right the
//     camera's right. The target turns to face that way at `face_speed` degrees per second
//     and moves that way by the stick's travel (its length, at most 1) × vertical speed × dt
//     units, so "Vertical"'s axis speed is the walking speed. Without a view up the stick is
//     the world's forward (+Z).
//   - turn: "Horizontal" turns the target about the world Y axis by value × horizontal
//     speed × dt degrees (positive turns right, from +Z towards +X); "Vertical" then moves
//     it along its forward direction, flattened onto the ground, by value × vertical speed
//     × dt units.
// The keys' "Turn" and "Walk" steer the turn way whatever `steering` says. Gravity: a fall
// speed grows by `gravity` × dt each frame and the mover drops by fall speed × dt; it is
// reset when the mover is grounded. A target without a CharacterMover is turned and moved by
// its transform, without gravity.
//
// Registry fields: "target" (object), "view" (object), "steering" ("direct" or "turn"),
// "vertical_speed" (3 units per second), "horizontal_speed" (120 degrees per second),
// "face_speed" (720 degrees per second), "gravity" (9.81 units per second squared).

#include <array>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"

namespace wb {

enum class Steering { direct, turn };

class TouchJoystick : public Component {
  WB_TYPE(TouchJoystick)
 public:
  ObjectRef target;
  ObjectRef view;
  Steering steering = Steering::direct;
  float vertical_speed = 3.0f;
  float horizontal_speed = 120.0f;
  float face_speed = 720.0f;
  float gravity = 9.81f;

  // The names of the axes: the stick's two and the keys' two; any other name is no axis.
  static constexpr std::array<std::string_view, 4> kAxisNames = {"Horizontal", "Vertical", "Turn",
                                                                 "Walk"};

  // The current value of an axis, -1..1; 0 for any other name.
  float axis(std::string_view name) const;
  // Holds an axis at `value` (clamped to -1..1) until the next call. False for an unknown
  // axis name, which changes nothing.
  bool hold_axis(std::string_view name, float value);

  // The speed the package moves with for an axis: "Vertical" in units per second,
  // "Horizontal" in degrees per second. axis_speed of an unknown name is 0.
  float axis_speed(std::string_view name) const;
  bool set_axis_speed(std::string_view name, float speed);

  // The on-screen stick's offset, each component clamped to -1..1.
  void set_stick(const Vec2& offset);
  const Vec2& stick() const { return stick_; }
  // The stick offset for a drag from `start` to `current` in screen pixels (y grows
  // downwards) on a stick of `radius` pixels: the drag over the radius, no longer than 1,
  // with y turned to grow upwards.
  static Vec2 stick_offset_from_drag(const Vec2& start, const Vec2& current, float radius);

  // The fall speed gravity has built up, in units per second (0 on the ground).
  float fall_speed() const { return fall_speed_; }

  void on_frame() override;

 private:
  // The stick's own axes (held and on screen), clamped, and the length no more than 1.
  Vec2 stick_travel() const;
  // The world's way on the ground that the stick's up points to.
  Vec3 up_the_stick() const;

  float held_horizontal_ = 0.0f;
  float held_vertical_ = 0.0f;
  float held_turn_ = 0.0f;
  float held_walk_ = 0.0f;
  Vec2 stick_{0.0f};
  float fall_speed_ = 0.0f;
};

}  // namespace wb
