/*
 * Passes banner requests on to the Vexa network, looking it up afresh for each call and doing
 * nothing when there is none. Starting the component sets the unit id and the banner position, so
 * it has to come before loading or showing. Load and show hand the network callbacks that hold a
 * checked reference to this component, not a bare pointer.
 */
#include "game/ads/VexaBannerAd.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace game {

const wb::TypeInfo& VexaBannerAd::static_type() {
  static const wb::TypeInfo info =
      wb::describe<VexaBannerAd>("VexaBannerAd")
          .enum_field("_bannerPosition", &VexaBannerAd::_bannerPosition,
                      {"top_left", "top_center", "top_right", "bottom_left", "bottom_center",
                       "bottom_right", "center"})
          .field("_androidAdUnitId", &VexaBannerAd::_androidAdUnitId)
          .field("_iOSAdUnitId", &VexaBannerAd::_iOSAdUnitId)
          .field("_adUnitId", &VexaBannerAd::_adUnitId)
          .op("LoadBanner", &VexaBannerAd::LoadBanner)
          .op("ShowBannerAd", &VexaBannerAd::ShowBannerAd)
          .op("HideBannerAd", &VexaBannerAd::HideBannerAd)
          .op("OnBannerLoaded", &VexaBannerAd::OnBannerLoaded)
          .op("OnBannerClicked", &VexaBannerAd::OnBannerClicked)
          .op("OnBannerShown", &VexaBannerAd::OnBannerShown)
          .op("OnBannerHidden", &VexaBannerAd::OnBannerHidden)
          .build();
  return info;
}

void VexaBannerAd::on_start() {
  _adUnitId = _androidAdUnitId;
  if (auto* vexa = world().system<wb::vexa::Network>()) {
    vexa->set_banner_position(_bannerPosition);
  }
}

void VexaBannerAd::LoadBanner() {
  auto* vexa = world().system<wb::vexa::Network>();
  if (!vexa) {
    return;
  }
  // The callbacks reach this behaviour only while it exists.
  wb::ComponentRef<VexaBannerAd> self(this);
  wb::vexa::BannerLoadOptions options;
  options.loaded = [self] {
    if (auto* banner = self.get()) {
      banner->OnBannerLoaded();
    }
  };
  options.error = [self](std::string_view message) {
    if (auto* banner = self.get()) {
      banner->OnBannerError(message);
    }
  };
  // Both callbacks are set before the options are moved away; options must not be used after this
  // call.
  vexa->load_banner(_adUnitId, std::move(options));
}

void VexaBannerAd::ShowBannerAd() {
  auto* vexa = world().system<wb::vexa::Network>();
  if (!vexa) {
    return;
  }
  wb::ComponentRef<VexaBannerAd> self(this);
  // Turns a member function into a callback. The inner lambda copies both the reference and the
  // member pointer, so it stays valid after ShowBannerAd returns. For example,
  // call(&VexaBannerAd::OnBannerHidden) runs OnBannerHidden if the component still exists, and
  // otherwise does nothing.
  auto call = [self](void (VexaBannerAd::*callback)()) {
    return [self, callback] {
      if (auto* banner = self.get()) {
        (banner->*callback)();
      }
    };
  };
  // The order is clicked, hidden, shown. All three callbacks have the same type, so swapping two
  // would still compile but report the wrong event.
  vexa->show_banner(_adUnitId,
                    {call(&VexaBannerAd::OnBannerClicked), call(&VexaBannerAd::OnBannerHidden),
                     call(&VexaBannerAd::OnBannerShown)});
}

void VexaBannerAd::HideBannerAd() {
  if (auto* vexa = world().system<wb::vexa::Network>()) {
    // Takes no unit id, unlike load and show.
    vexa->hide_banner();
  }
}

// Does nothing, but static_type registers it and LoadBanner calls it, so it has to exist; the same
// holds for the empty click, show and hide handlers, which ShowBannerAd passes on.
void VexaBannerAd::OnBannerLoaded() {}

void VexaBannerAd::OnBannerError(std::string_view message) {
  wb::log_line(wb::LogLevel::warning, "Banner Error: " + std::string(message));
}

void VexaBannerAd::OnBannerClicked() {}

void VexaBannerAd::OnBannerShown() {}

void VexaBannerAd::OnBannerHidden() {}

}  // namespace game
