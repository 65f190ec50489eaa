#pragma once
// The Vexa rewarded video: loads its placement, shows it when the ad controller asks, has
// the controller pay the reward of a completed view, and loads again at every show start,
// click and completed view. Failures are logged and otherwise ignored.

#include <string_view>

#include "game/ads/vexa_full_screen_ad.hpp"

namespace game {

class VexaRewarded : public vexa_full_screen_ad {
  WB_TYPE(VexaRewarded)
 public:
  VexaRewarded() : vexa_full_screen_ad("Rewarded_Android", "Rewarded_iOS") {}

  void ShowAd();

  void on_ad_loaded(std::string_view placement) override;
  void on_ad_failed_to_load(std::string_view placement, wb::vexa::LoadError error,
                            std::string_view message) override;
  void on_show_start(std::string_view placement) override;
  void on_show_click(std::string_view placement) override;
  void on_show_complete(std::string_view placement, wb::vexa::CompletionState state) override;
};

}  // namespace game
