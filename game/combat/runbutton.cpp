/*
 * Pointer events only flip a flag, which the frame step turns into the speed of the joystick's
 * vertical axis.
 */
#include "game/combat/runbutton.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"

namespace game {

const wb::TypeInfo& runbutton::static_type() {
  static const wb::TypeInfo info = wb::describe<runbutton>("runbutton")
                                       .field("run", &runbutton::run)
                                       .op("Run_pointerdown", &runbutton::Run_pointerdown)
                                       .op("Run_pointerup", &runbutton::Run_pointerup)
                                       .build();
  return info;
}

void runbutton::on_frame() {
  // The stick is looked up again every frame: without one the step does nothing, and one that
  // appears later gets its speed then.
  if (auto* stick = world().find<wb::TouchJoystick>()) {
    stick->set_axis_speed("Vertical", run ? kRunSpeed : kWalkSpeed);
  }
}

void runbutton::Run_pointerdown() {
  run = true;
}

void runbutton::Run_pointerup() {
  run = false;
}

}  // namespace game
