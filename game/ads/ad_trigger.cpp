/*
 * Ties ad requests to the enabling and disabling of a scene object, through a routine that first
 * lets one frame pass.
 */
#include "game/ads/ad_trigger.hpp"

#include "engine/core/world.hpp"
#include "game/ads/GoogleAdMobController.hpp"

namespace game {

void ad_trigger::on_enable() {
  start_routine(delayenable(), "delayenable");
}

void ad_trigger::on_disable() {
  // A trigger that does not show the rectangle banner leaves it alone.
  if (!RecBanner) {
    return;
  }
  if (auto* controller = GoogleAdMobController::Instance(world())) {
    controller->HideRecBannerAd();
  }
}

wb::Routine ad_trigger::delayenable() {
  co_await wb::next_frame();
  auto* controller = GoogleAdMobController::Instance(world());
  if (!controller) {
    co_return;
  }
  if (Vexapiror) {
    controller->ShowInterstitialAd_VexaAdPriority();
  } else {
    controller->ShowInterstitialAd_GoogleAdPriority();
  }
  if (RecBanner) {
    // Looked up again instead of reusing the pointer from before the interstitial request.
    if (auto* again = GoogleAdMobController::Instance(world())) {
      again->ShowRecBanner();
    }
  }
}

}  // namespace game
