#pragma once
// What every kind of AdMob ad does alike with its share of the ad's state, which the
// network's report thread reads: the handlers are set and dropped under the state's lock,
// and a load reports to the loaded or failed-to-load handler.
//
// Main thread; the handlers run on the report thread (network.hpp).

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/sdk/admob/network.hpp"

namespace wb::admob::detail {

class AdHandle {
 public:
  AdHandle(const AdHandle&) = delete;
  AdHandle& operator=(const AdHandle&) = delete;

  const std::string& unit_id() const { return state_->unit_id; }
  // Loaded and neither shown nor destroyed since.
  bool is_loaded() const;
  bool is_destroyed() const;
  // One line for the runner: kind, unit id ("-" when empty) and loaded, unloaded or
  // destroyed; a banner adds its size, position and whether it is on screen:
  //   "interstitial ca-app-pub-3940256099942544/1033173712 loaded"
  //   "banner ca-app-pub-3940256099942544/6300978111 loaded 320x50 bottom shown"
  std::string describe() const;

 protected:
  AdHandle(Network& network, AdKind kind, std::string unit_id);
  ~AdHandle() = default;

  template <typename Handler>
  void subscribe(Handler AdState::*slot, Handler handler) {
    std::lock_guard lock(state_->mutex);
    (*state_).*slot = std::move(handler);
  }

  // Loads the ad; the result goes to its loaded or failed-to-load handler.
  void load_to_handlers(const AdRequest& request);
  // Marks the ad destroyed and drops every handler; false when it was destroyed already.
  bool drop_handlers();

  Network& network_;
  std::shared_ptr<AdState> state_;
};

}  // namespace wb::admob::detail

namespace wb::admob {

// An ad that loads by its own call and reports under these names: the interstitial, the
// rewarded ad and the banner.
class LoadableAd : public detail::AdHandle {
 public:
  void on_loaded(std::function<void()> h) { subscribe(&detail::AdState::on_loaded, std::move(h)); }
  void on_failed_to_load(std::function<void(const AdError&)> h) {
    subscribe(&detail::AdState::on_failed_to_load, std::move(h));
  }
  void on_opening(std::function<void()> h) {
    subscribe(&detail::AdState::on_opening, std::move(h));
  }
  void on_closed(std::function<void()> h) { subscribe(&detail::AdState::on_closed, std::move(h)); }

  void load(const AdRequest& request) { load_to_handlers(request); }

 protected:
  LoadableAd(Network& network, AdKind kind, std::string unit_id)
      : AdHandle(network, kind, std::move(unit_id)) {}
  ~LoadableAd() = default;
};

}  // namespace wb::admob
