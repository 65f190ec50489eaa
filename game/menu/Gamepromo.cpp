/*
 * Registers one menu operation and its address field; the operation looks up the platform service
 * in the world and hands it store_page, and in a world without that service it does nothing.
 */
#include "game/menu/Gamepromo.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"

namespace game {

const wb::TypeInfo& Gamepromo::static_type() {
  static const wb::TypeInfo info = wb::describe<Gamepromo>("Gamepromo")
                                       .field("store_page", &Gamepromo::store_page)
                                       .op("Brant_promo", &Gamepromo::Brant_promo)
                                       .build();
  return info;
}

void Gamepromo::Brant_promo() {
  if (wb::PlatformServices* platform = world().system<wb::PlatformServices>()) {
    platform->open_address(store_page);
  }
}

}  // namespace game
