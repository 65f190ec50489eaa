// Showing full-screen ads: the internet test, the overlay and the wait, then the first
// network in the routine's order that has an ad.
#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/sdk/admob/ads.hpp"
#include "engine/sdk/admob/network.hpp"
#include "game/ads/GoogleAdMobController.hpp"
#include "game/ads/VexaIntertisial.hpp"
#include "game/ads/VexaRewarded.hpp"
#include "game/state/keys.hpp"
#include "game/state/progress.hpp"

namespace game {

namespace {

// The system memory size from which the rewarded interstitial replaces the interstitial.
constexpr int kRewardedInterstitialMemoryMb = 2000;
// Coins of an earned rewarded interstitial.
constexpr std::int32_t kRewardedInterstitialCoins = 10;

// Shows the AdMob ad if it has loaded; false when there is none to show.
bool show_if_loaded(wb::admob::FullScreenAdBase* ad) {
  if (ad && ad->is_loaded()) {
    ad->show();
    return true;
  }
  return false;
}

// Asks the Vexa adapter to show its ad; false without one in the scene.
template <typename Adapter>
bool show_adapter(Adapter* vexa) {
  if (vexa) {
    vexa->ShowAd();
    return true;
  }
  return false;
}

}  // namespace

void GoogleAdMobController::start_show(const std::shared_ptr<const wb::Template>& overlay,
                                       wb::ObjectRef& live,
                                       wb::Routine (GoogleAdMobController::*routine)(),
                                       std::string_view name, bool notice_offline) {
  if (!internet_reachable()) {
    if (notice_offline) {
      put_up(nointernetconnect, obnointernet);
    }
    return;
  }
  put_up(overlay, live);
  start_routine((this->*routine)(), name);
}

void GoogleAdMobController::ShowInterstitialAd_GoogleAdPriority() {
  start_show(AdloadingScreen, ob, &GoogleAdMobController::Int_admobepriority, "Int_admobepriority",
             false);
}

void GoogleAdMobController::ShowInterstitialAd_VexaAdPriority() {
  start_show(AdloadingScreen, ob, &GoogleAdMobController::Int_vexapriority, "Int_vexapriority",
             false);
}

void GoogleAdMobController::ShowRewardedAd_GoogleAdPriority() {
  start_show(AdloadingScreen, ob, &GoogleAdMobController::reward_admobpriority,
             "reward_admobpriority", true);
}

void GoogleAdMobController::ShowRewardedAd_VexaAdPriority() {
  start_show(AdloadingScreen, ob, &GoogleAdMobController::reward_vexapriority,
             "reward_vexapriority", true);
}

void GoogleAdMobController::ShowRewardedInterstitialAd() {
  start_show(reward_intob, obreward_int, &GoogleAdMobController::rewarded_Int, "rewarded_Int",
             false);
}

void GoogleAdMobController::showIntertisial_AD_Google_for_ram() {
  auto* services = world().system<wb::PlatformServices>();
  const int memory = services ? services->system_memory_mb() : 0;
  if (memory < kRewardedInterstitialMemoryMb) {
    ShowInterstitialAd_GoogleAdPriority();
  } else {
    ShowRewardedInterstitialAd();
  }
}

bool GoogleAdMobController::show_admob_interstitial() {
  return show_if_loaded(interstitialAd.get());
}

bool GoogleAdMobController::show_admob_rewarded() {
  return show_if_loaded(rewardedAd.get());
}

bool GoogleAdMobController::show_vexa_interstitial() {
  return show_adapter(world().find<VexaIntertisial>());
}

bool GoogleAdMobController::show_vexa_rewarded() {
  return show_adapter(world().find<VexaRewarded>());
}

wb::Routine GoogleAdMobController::Int_admobepriority() {
  co_await wb::wait_seconds(delay_in_ADs);
  if (!show_admob_interstitial()) {
    show_vexa_interstitial();
  }
}

wb::Routine GoogleAdMobController::Int_vexapriority() {
  co_await wb::wait_seconds(delay_in_ADs);
  if (!show_vexa_interstitial()) {
    show_admob_interstitial();
  }
}

wb::Routine GoogleAdMobController::reward_admobpriority() {
  co_await wb::wait_seconds(delay_in_ADs);
  if (!show_admob_rewarded() && !show_vexa_rewarded()) {
    put_up(novideoload, obnovideo);
  }
}

wb::Routine GoogleAdMobController::reward_vexapriority() {
  co_await wb::wait_seconds(delay_in_ADs);
  if (!show_vexa_rewarded() && !show_admob_rewarded()) {
    put_up(novideoload, obnovideo);
  }
}

wb::Routine GoogleAdMobController::rewarded_Int() {
  co_await wb::wait_seconds(delay_in_ADs);
  if (rewardedInterstitialAd && !rewardedInterstitialAd->is_destroyed()) {
    // The reward is reported on the network's thread; it is paid on the game thread.
    wb::admob::Network* net = network();
    std::function<void()> pay =
        guarded([](GoogleAdMobController& c) { c.pay_reward(kRewardedInterstitialCoins); });
    rewardedInterstitialAd->show(
        [net, pay](const wb::admob::Reward&) { net->run_on_main_thread(pay); });
  } else {
    show_vexa_interstitial();
  }
}

}  // namespace game
