#pragma once
// The run button: while it is held the joystick's "Vertical" axis moves at 6 units per
// second, otherwise at 3. The speed is written every frame, so it follows the button within
// one frame; while the button's object is hidden nothing is written and the axis keeps the
// speed it last had.

#include "engine/core/component.hpp"

namespace game {

class runbutton : public wb::Component {
  WB_TYPE(runbutton)
 public:
  static constexpr float kRunSpeed = 6.0f;
  static constexpr float kWalkSpeed = 3.0f;

  // True while the button is held down.
  bool run = false;

  void on_frame() override;

  // Bound to the button's pointer down and pointer up.
  void Run_pointerdown();
  void Run_pointerup();
};

}  // namespace game
