/*
 * Adds the joystick component's type description to the registry it is given.
 */
#include "engine/packages/joystick/register.hpp"

#include "engine/packages/joystick/touch_joystick.hpp"

namespace wb {

void register_joystick_types(TypeRegistry& registry) {
  registry.add(TouchJoystick::static_type());
}

}  // namespace wb
