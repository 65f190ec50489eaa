#pragma once
// The player's choice of how the stick steers, "Stick: direct" (the stick points where the
// snake goes on the screen) or "Stick: turn" (left and right turn it, up and down walk), kept
// in the saved key "StickSteering" (0 direct, 1 turn).
//
// - In a level it sets the touch joystick's steering when the scene starts, and the follow
//   camera's way to stay behind: trailing the snake for direct steering (so the stick does
//   not chase its own camera round), behind its facing for turning.
// - In the settings screen its `label` reads the choice every frame, and `toggle` (the
//   button's click) switches it and saves it.
// Every field may be left empty.

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"

namespace wb {
class FollowCamera;
class Text;
}  // namespace wb

namespace game {

class SteeringChoice : public wb::Component {
  WB_TYPE(SteeringChoice)
 public:
  wb::ComponentRef<wb::TouchJoystick> joystick;
  wb::ComponentRef<wb::FollowCamera> camera;
  wb::ComponentRef<wb::Text> label;

  void on_start() override;
  void on_frame() override;
  void toggle();

  // The steering the saved choice names.
  wb::Steering chosen() const;
  // "Stick: direct" or "Stick: turn".
  static std::string_view label_of(wb::Steering steering);

 private:
  void apply();
};

}  // namespace game
