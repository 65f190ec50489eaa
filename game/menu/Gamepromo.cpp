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
  using Outcome = wb::PlatformServices::AddressOutcome;
  wb::PlatformServices* platform = world().system<wb::PlatformServices>();
  const Outcome outcome = platform ? platform->open_address_outcome(store_page) : Outcome::failed;
  // A press repeated within a second of the one that opened the page is dropped: the page
  // is opening, so there is nothing to say.
  if (outcome == Outcome::opened || outcome == Outcome::repeated) {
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
