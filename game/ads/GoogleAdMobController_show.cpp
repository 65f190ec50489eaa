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

}  // namespace

void GoogleAdMobController::ShowInterstitialAd_GoogleAdPriority() {
  if (!internet_reachable()) {
    return;
  }
  put_up(AdloadingScreen, ob);
  start_routine(Int_admobepriority(), "Int_admobepriority");
}

void GoogleAdMobController::ShowInterstitialAd_VexaAdPriority() {
  if (!internet_reachable()) {
    return;
  }
  put_up(AdloadingScreen, ob);
  start_routine(Int_vexapriority(), "Int_vexapriority");
}

void GoogleAdMobController::ShowRewardedAd_GoogleAdPriority() {
  if (!internet_reachable()) {
    put_up(nointernetconnect, obnointernet);
    return;
  }
  put_up(AdloadingScreen, ob);
  start_routine(reward_admobpriority(), "reward_admobpriority");
}

void GoogleAdMobController::ShowRewardedAd_VexaAdPriority() {
  if (!internet_reachable()) {
    put_up(nointernetconnect, obnointernet);
    return;
  }
  put_up(AdloadingScreen, ob);
  start_routine(reward_vexapriority(), "reward_vexapriority");
}

void GoogleAdMobController::ShowRewardedInterstitialAd() {
  if (!internet_reachable()) {
    return;
  }
  put_up(reward_intob, obreward_int);
  start_routine(rewarded_Int(), "rewarded_Int");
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
  if (interstitialAd && interstitialAd->is_loaded()) {
    interstitialAd->show();
    return true;
  }
  return false;
}

bool GoogleAdMobController::show_admob_rewarded() {
  if (rewardedAd && rewardedAd->is_loaded()) {
    rewardedAd->show();
    return true;
  }
  return false;
}

bool GoogleAdMobController::show_vexa_interstitial() {
  if (auto* vexa = world().find<VexaIntertisial>()) {
    vexa->ShowAd();
    return true;
  }
  return false;
}

bool GoogleAdMobController::show_vexa_rewarded() {
  if (auto* vexa = world().find<VexaRewarded>()) {
    vexa->ShowAd();
    return true;
  }
  return false;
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
