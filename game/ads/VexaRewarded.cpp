/*
 * Turns the network's reports on a rewarded placement into log lines, new loads and the payment of
 * the reward. Showing and loading go through the base class; the reward goes through the ad
 * controller, and only from the completion report.
 */
#include "game/ads/VexaRewarded.hpp"

#include <string>

#include "engine/log/log.hpp"
#include "game/ads/GoogleAdMobController.hpp"

namespace game {

const wb::TypeInfo& VexaRewarded::static_type() {
  static const wb::TypeInfo info = describe_adapter<VexaRewarded>("VexaRewarded")
                                       .op("LoadAd", &VexaRewarded::LoadAd)
                                       .op("ShowAd", &VexaRewarded::ShowAd)
                                       .build();
  return info;
}

void VexaRewarded::ShowAd() {
  show_placement();
}

void VexaRewarded::on_ad_loaded(std::string_view placement) {
  wb::log_line(wb::LogLevel::info, "Ad Loaded: " + std::string(placement));
}

void VexaRewarded::on_ad_failed_to_load(std::string_view placement, wb::vexa::LoadError error,
                                        std::string_view message) {
  wb::log_line(wb::LogLevel::warning, "Error loading Ad Unit " + std::string(placement) + ": " +
                                          std::string(wb::vexa::to_string(error)) + " - " +
                                          std::string(message));
}

void VexaRewarded::on_show_start(std::string_view placement) {
  (void)placement;
  LoadAd();
}

void VexaRewarded::on_show_click(std::string_view placement) {
  (void)placement;
  LoadAd();
}

void VexaRewarded::on_show_complete(std::string_view placement, wb::vexa::CompletionState state) {
  // Both conditions must hold before anything is paid: the report names this adapter's placement
  // and the view ran to completion. Any other report ends here, with neither a reward nor a
  // reload.
  if (placement != _adUnitId || state != wb::vexa::CompletionState::completed) {
    return;
  }
  wb::log_line(wb::LogLevel::info, "Vexa Ads Rewarded Ad Completed");
  // Without a controller no reward is paid, but the next ad is still requested below.
  if (auto* controller = GoogleAdMobController::Instance(world())) {
    controller->GivenRewardVexa();
  }
  load_placement();
}

}  // namespace game
