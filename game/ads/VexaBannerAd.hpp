#pragma once
// The Vexa banner: loads, shows and hides the network's banner when the scene's buttons or
// event lists call it. Only an error does anything beyond that: it is logged.

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/sdk/vexa/network.hpp"

namespace game {

class VexaBannerAd : public wb::Component {
  WB_TYPE(VexaBannerAd)
 public:
  wb::vexa::BannerPosition _bannerPosition = wb::vexa::BannerPosition::top_center;
  std::string _androidAdUnitId = "Banner_Android";
  std::string _iOSAdUnitId = "Banner_iOS";
  std::string _adUnitId;

  void on_start() override;

  void LoadBanner();
  void ShowBannerAd();
  void HideBannerAd();

  void OnBannerLoaded();
  void OnBannerError(std::string_view message);
  void OnBannerClicked();
  void OnBannerShown();
  void OnBannerHidden();
};

}  // namespace game
