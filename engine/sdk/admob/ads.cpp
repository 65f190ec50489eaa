#include "engine/sdk/admob/ads.hpp"

namespace wb::admob {

FullScreenAdBase::FullScreenAdBase(Network& network, AdKind kind, std::string unit_id)
    : network_(network), state_(std::make_shared<detail::AdState>()) {
  state_->kind = kind;
  state_->unit_id = std::move(unit_id);
}

bool FullScreenAdBase::is_loaded() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded && !state_->destroyed;
}

bool FullScreenAdBase::is_destroyed() const {
  std::lock_guard lock(state_->mutex);
  return state_->destroyed;
}

void FullScreenAdBase::destroy() {
  // The handlers go outside the lock: what they captured may take time to release.
  detail::AdState dropped;
  std::lock_guard lock(state_->mutex);
  state_->destroyed = true;
  state_->loaded = false;
  state_->on_loaded.swap(dropped.on_loaded);
  state_->on_failed_to_load.swap(dropped.on_failed_to_load);
  state_->on_opening.swap(dropped.on_opening);
  state_->on_failed_to_show.swap(dropped.on_failed_to_show);
  state_->on_closed.swap(dropped.on_closed);
  state_->on_earned_reward.swap(dropped.on_earned_reward);
}

namespace {

// The load result of an interstitial or rewarded ad goes to its own handlers.
std::function<void(const AdError*)> to_handlers(const std::shared_ptr<detail::AdState>& state) {
  return [state](const AdError* error) {
    if (error) {
      Network::notify(*state, &detail::AdState::on_failed_to_load, *error);
    } else {
      Network::notify(*state, &detail::AdState::on_loaded);
    }
  };
}

}  // namespace

void InterstitialAd::load(const AdRequest& request) {
  network_.load(state_, request, to_handlers(state_));
}

void InterstitialAd::show() {
  network_.show(state_);
}

void RewardedAd::load(const AdRequest& request) {
  network_.load(state_, request, to_handlers(state_));
}

void RewardedAd::show() {
  network_.show(state_);
}

void RewardedInterstitialAd::load(Network& network, std::string unit_id, const AdRequest& request,
                                  LoadDone done) {
  auto ad = std::make_shared<RewardedInterstitialAd>(network, std::move(unit_id));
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
