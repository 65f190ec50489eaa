#pragma once
// The AdMob network's full-screen ads: interstitial, rewarded and rewarded interstitial.
//
// Make, subscribe and call them on the main thread; their handlers run on the network's
// report thread (see network.hpp). An ad loads once and shows once. A destroyed ad answers
// that it is not loaded, shows nothing and reports nothing more. Dropping the last handle
// does not destroy an ad: a load already under way still reports to its handlers.

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/admob/ad_handle.hpp"
#include "engine/sdk/admob/network.hpp"

namespace wb::admob {

// The part the interstitial and the rewarded ad share.
class FullScreenAdBase : public LoadableAd {
 public:
  // Drops the subscriptions; from now on the ad is not loaded and shows nothing.
  void destroy() { drop_handlers(); }
  void show();

 protected:
  FullScreenAdBase(Network& network, AdKind kind, std::string unit_id)
      : LoadableAd(network, kind, std::move(unit_id)) {}
  ~FullScreenAdBase() = default;
};

class InterstitialAd final : public FullScreenAdBase {
 public:
  InterstitialAd(Network& network, std::string unit_id)
      : FullScreenAdBase(network, AdKind::interstitial, std::move(unit_id)) {}
};

class RewardedAd final : public FullScreenAdBase {
 public:
  RewardedAd(Network& network, std::string unit_id)
      : FullScreenAdBase(network, AdKind::rewarded, std::move(unit_id)) {}

  void on_failed_to_show(std::function<void()> h) {
    subscribe(&detail::AdState::on_failed_to_show, std::move(h));
  }
  // Once per view watched to the end, before the closed event.
  void on_user_earned_reward(std::function<void(const Reward&)> h) {
    subscribe(&detail::AdState::on_earned_reward, std::move(h));
  }
};

class RewardedInterstitialAd final : public detail::AdHandle {
 public:
  // The loaded ad, or nullptr and the error; runs on the report thread.
  using LoadDone = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const AdError*)>;

  // Loads a new ad and hands it to `done` once it has loaded.
  static void load(Network& network, std::string unit_id, const AdRequest& request, LoadDone done);

  RewardedInterstitialAd(Network& network, std::string unit_id)
      : AdHandle(network, AdKind::rewarded_interstitial, std::move(unit_id)) {}

  // Drops the subscriptions; from now on the ad is not loaded and shows nothing.
  void destroy() { drop_handlers(); }

  void on_presented(std::function<void()> h) {
    subscribe(&detail::AdState::on_opening, std::move(h));
  }
  void on_dismissed(std::function<void()> h) {
    subscribe(&detail::AdState::on_closed, std::move(h));
  }
  void on_failed_to_present(std::function<void()> h) {
    subscribe(&detail::AdState::on_failed_to_show, std::move(h));
  }

  // `earned` runs on the report thread once, when the view is watched to the end.
  void show(std::function<void(const Reward&)> earned);
};

}  // namespace wb::admob
