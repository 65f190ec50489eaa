#pragma once
// The Vexa interstitial: loads its placement, shows it when the ad controller asks, and
// loads it again after every completed show. Failures are logged and otherwise ignored.

#include <string_view>

#include "game/ads/vexa_full_screen_ad.hpp"

namespace game {

class VexaIntertisial : public vexa_full_screen_ad {
  WB_TYPE(VexaIntertisial)
 public:
  VexaIntertisial() : vexa_full_screen_ad("Interstitial_Android", "Interstitial_iOS") {}

  void ShowAd();

  void on_ad_failed_to_load(std::string_view placement, wb::vexa::LoadError error,
                            std::string_view message) override;
  void on_show_complete(std::string_view placement, wb::vexa::CompletionState state) override;
};

}  // namespace game
