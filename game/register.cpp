/*
 * Adds the menu and level behaviours to a registry through the description each static_type()
 * returns; a new behaviour needs its own line here to be reachable by name.
 */
#include "game/register.hpp"

#include "game/menu/Gamepromo.hpp"
#include "game/menu/guiscript.hpp"
#include "game/menu/menuCaller.hpp"
#include "game/menu/menuhandler.hpp"
#include "game/play/gameplay.hpp"

namespace game {

void register_game_types(wb::TypeRegistry& registry) {
  // Menus and progression.
  registry.add(menuhandler::static_type());
  registry.add(guiscript::static_type());
  registry.add(menuCaller::static_type());
  registry.add(Gamepromo::static_type());
  // Level play.
  registry.add(gameplay::static_type());
}

}  // namespace game
