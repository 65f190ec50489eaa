#include "game/menu/Gamepromo.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"
#include "game/state/objects.hpp"

namespace game {

const wb::TypeInfo& Gamepromo::static_type() {
  static const wb::TypeInfo info = wb::describe<Gamepromo>("Gamepromo")
                                       .field("store_page", &Gamepromo::store_page)
                                       .field("no_store_page", &Gamepromo::no_store_page)
                                       .op("Brant_promo", &Gamepromo::Brant_promo)
                                       .op("hide_notice", &Gamepromo::hide_notice)
                                       .build();
  return info;
}

void Gamepromo::Brant_promo() {
  wb::PlatformServices* platform = world().system<wb::PlatformServices>();
  if (platform && platform->open_address(store_page)) {
    return;
  }
  show(no_store_page, true);
  cancel_calls("hide_notice");
  call_later("hide_notice", kNoticeSeconds);
}

void Gamepromo::hide_notice() {
  show(no_store_page, false);
}

}  // namespace game
