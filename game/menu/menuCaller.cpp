/*
 * Schedules one delayed call when the component starts, and that call loads the menu scene.
 */
#include "game/menu/menuCaller.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "game/state/keys.hpp"

namespace game {

const wb::TypeInfo& menuCaller::static_type() {
  static const wb::TypeInfo info =
      wb::describe<menuCaller>("menuCaller").op("mnuCaller", &menuCaller::mnuCaller).build();
  return info;
}

void menuCaller::on_start() {
  // The string is the operation name given in static_type, so the two have to match.
  call_later("mnuCaller", kIntroSeconds);
}

void menuCaller::mnuCaller() {
  world().load_scene(scenes::menu_build);
}

}  // namespace game
