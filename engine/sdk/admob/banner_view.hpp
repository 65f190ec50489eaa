#pragma once
// A banner view of the AdMob network: an area of a fixed size at a named position of the
// screen that shows a test banner once it has loaded.
//
// Main thread; the handlers run on the network's report thread (network.hpp). A banner
// that has loaded is on screen until it is hidden. Show, hide and destroy of a destroyed
// banner do nothing.

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/admob/network.hpp"

namespace wb::admob {

class BannerView {
 public:
  BannerView(Network& network, std::string unit_id, AdSize size, AdPosition position);
  // Takes the banner off the screen.
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  const std::string& unit_id() const { return state_->unit_id; }
  AdSize size() const { return state_->size; }
  AdPosition position() const { return state_->position; }

  void on_loaded(std::function<void()> h) { subscribe(&detail::AdState::on_loaded, std::move(h)); }
  void on_failed_to_load(std::function<void(const AdError&)> h) {
    subscribe(&detail::AdState::on_failed_to_load, std::move(h));
  }
  void on_opening(std::function<void()> h) {
    subscribe(&detail::AdState::on_opening, std::move(h));
  }
  void on_closed(std::function<void()> h) { subscribe(&detail::AdState::on_closed, std::move(h)); }

  void load(const AdRequest& request);
  void show();
  void hide();
  void destroy();

  bool is_loaded() const;
  // Loaded, not hidden and not destroyed: on screen.
  bool is_visible() const;
  bool is_destroyed() const;

 private:
  template <typename Handler>
  void subscribe(Handler detail::AdState::*slot, Handler handler) {
    std::lock_guard lock(state_->mutex);
    (*state_).*slot = std::move(handler);
  }
  void set_shown(bool shown);

  Network& network_;
  std::shared_ptr<detail::AdState> state_;
};

}  // namespace wb::admob
