/*
 * Each enable starts a routine that sleeps and then removes the whole scene object, not just this
 * component.
 */
#include "game/ads/Loadingadsoff.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "game/ads/GoogleAdMobController.hpp"

namespace game {

const wb::TypeInfo& Loadingadsoff::static_type() {
  static const wb::TypeInfo info = wb::describe<Loadingadsoff>("Loadingadsoff").build();
  return info;
}

void Loadingadsoff::on_enable() {
  start_routine(adsoff(), "adsoff");
}

wb::Routine Loadingadsoff::adsoff() {
  auto* controller = world().find<GoogleAdMobController>();
  // Read once before the wait, so a later change of delay_in_ADs does not affect a routine already
  // sleeping.
  const double wait = controller ? controller->delay_in_ADs : 2.0;
  co_await wb::wait_seconds(wait);
  world().remove(object());
}

}  // namespace game
