/*
 * Keeps a stored steering choice in step with the joystick, the camera and a label. No copy of the
 * choice is held here: chosen() reads the store afresh, apply() pushes the result to joystick and
 * camera, and on_frame() writes the label. A key changed elsewhere therefore reaches the label on
 * the next frame, but the joystick and camera only at the next apply().
 */
#include "game/combat/SteeringChoice.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/elements.hpp"
#include "engine/visual/camera.hpp"
#include "game/state/keys.hpp"
#include "game/state/progress.hpp"

namespace game {

namespace {
constexpr std::int32_t kTurn = 1;
}

const wb::TypeInfo& SteeringChoice::static_type() {
  static const wb::TypeInfo info = wb::describe<SteeringChoice>("SteeringChoice")
                                       .field("joystick", &SteeringChoice::joystick)
                                       .field("camera", &SteeringChoice::camera)
                                       .field("label", &SteeringChoice::label)
                                       .op("toggle", &SteeringChoice::toggle)
                                       .build();
  return info;
}

wb::Steering SteeringChoice::chosen() const {
  // Only a stored 1 means turning; any other number falls back to direct steering.
  return read_int(world(), keys::StickSteering) == kTurn ? wb::Steering::turn
                                                         : wb::Steering::direct;
}

std::string_view SteeringChoice::label_of(wb::Steering steering) {
  return steering == wb::Steering::turn ? "Stick: turn" : "Stick: direct";
}

void SteeringChoice::apply() {
  const wb::Steering steering = chosen();
  if (wb::TouchJoystick* stick = joystick.get()) {
    stick->steering = steering;
  }
  if (wb::FollowCamera* follow = camera.get()) {
    follow->trail = steering == wb::Steering::direct;
  }
}

void SteeringChoice::on_start() {
  apply();
  on_frame();
}

void SteeringChoice::on_frame() {
  if (wb::Text* text = label.get()) {
    text->set_text(std::string(label_of(chosen())));
  }
}

void SteeringChoice::toggle() {
  // The store must be written before the two calls below, because both read the choice back from
  // it.
  write_int(world(), keys::StickSteering, chosen() == wb::Steering::turn ? 0 : kTurn);
  apply();
  on_frame();
}

}  // namespace game
