#pragma once
// Registers the joystick package's component type "TouchJoystick".

#include "engine/core/type_info.hpp"

namespace wb {

void register_joystick_types(TypeRegistry& registry);

}  // namespace wb
