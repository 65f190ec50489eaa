#pragma once
// Registers every behaviour type of the game with a type registry (scene files, buttons,
// delayed calls and the runner reach them by name). Each subsystem adds its lines to
// register.cpp.

#include "engine/core/type_info.hpp"

namespace game {

void register_game_types(wb::TypeRegistry& registry);

}  // namespace game
