/*
 * Passes shows of full-screen ads and loads of rewarded interstitials on to the network, which
 * reports back on its thread.
 */
#include "engine/sdk/admob/ads.hpp"

namespace wb::admob {

void FullScreenAdBase::show() {
  network_.show(state_);
}

void RewardedInterstitialAd::load(Network& network, std::string unit_id, const AdRequest& request,
                                  LoadDone done) {
  auto ad = std::make_shared<RewardedInterstitialAd>(network, std::move(unit_id));
  // The callback owns the new ad, keeping it alive until the result arrives.
  network.load(ad->state_, request, [ad, done = std::move(done)](const AdError* error) {
    if (done) {
      done(error ? nullptr : ad, error);
    }
  });
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> earned) {
  network_.show(state_, std::move(earned));
}

}  // namespace wb::admob
