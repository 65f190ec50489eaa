#pragma once
// The simulated AdMob network: the SDK surface the game's ad controller calls, served by
// test ads of our own.
//
// Install one per world: world.add_system(std::make_unique<wb::admob::Network>(world)).
// Initialise it, set its request configuration, and make ads (ads.hpp, banner_view.hpp).
//
// Threads, as with a real ad SDK: every call is made on the main thread, but the network
// reports initialisation, load results and ad events on a thread of its own. A handler
// given to the network therefore must not touch game state itself; it hands its work to
// the main thread, for example through run_on_main_thread().
//
// Timing: a request reports after the latency of the network's settings, counted in real
// frame time (frames of the world, so a run at a fixed frame time is repeatable). Reports
// handed to the report thread during a frame have all run by the end of that frame's
// after-frame step, so what they post to the main-thread queue is drained in that frame.
//
// What it serves: the published test units (requests.hpp) fill after the latency, at the
// settings' fill rate; an empty id, an unknown id or a unit of another kind fails with
// "invalid_request"; without internet (platform services) a load fails with
// "network_error". A shown ad appears on the world's AdSurface; its events follow how the
// player (or, headless, the settings' viewer) left it.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/sdk/admob/report_thread.hpp"
#include "engine/sdk/admob/requests.hpp"
#include "engine/sdk/simulated_ad_network.hpp"

namespace wb {
class AdSurface;
}

namespace wb::admob {

namespace detail {

// What an ad object and the network share: the ad's state and the handlers subscribed to
// its events. Handlers are set on the main thread and called on the report thread; the
// mutex guards both.
struct AdState {
  AdKind kind = AdKind::interstitial;
  std::string unit_id;

  std::mutex mutex;
  bool loaded = false;
  bool destroyed = false;
  bool shown = true;  // banners: not hidden
  int banner_id = 0;  // banners: the area on the ad surface
  AdSize size;        // banners
  AdPosition position = AdPosition::bottom;
  std::function<void()> on_loaded;
  std::function<void(const AdError&)> on_failed_to_load;
  std::function<void()> on_opening;
  std::function<void()> on_failed_to_show;
  std::function<void()> on_closed;
  std::function<void(const Reward&)> on_earned_reward;
};

// A banner's size, position and whether it is on screen, "320x50 bottom shown" (a smart
// banner's size is "smart"); the caller holds the banner's lock.
std::string describe_banner(const AdState& banner);

}  // namespace detail

class Network final : public SimulatedAdNetwork {
 public:
  explicit Network(World& world);
  ~Network() override;

  // iOS: pause the application while a full-screen ad is in the foreground. Kept only;
  // the windowed game always pauses behind a full-screen ad.
  void set_pause_app_on_background(bool pause) { pause_app_on_background_ = pause; }
  bool pause_app_on_background() const { return pause_app_on_background_; }

  void set_request_configuration(RequestConfiguration configuration);
  const RequestConfiguration& request_configuration() const { return configuration_; }

  // Starts initialisation; `done` runs on the report thread after the latency. Loads do
  // not wait for it.
  void initialize(std::function<void(const InitStatus&)> done);
  // Number of initialisations that have completed (any thread).
  int initializations() const;

  // The main-thread executor: any thread may queue an action; the world runs it on the
  // main thread at the end of a following frame, in queue order.
  void run_on_main_thread(std::function<void()> action);

  // --- for the ad objects (main thread) ---------------------------------------------
  // Loads the ad; `result` runs on the report thread with nullptr or the error.
  void load(const std::shared_ptr<detail::AdState>& ad, const AdRequest& request,
            std::function<void(const AdError*)> result);
  // Shows a loaded ad on the surface; `earned` (or the ad's own earned-reward handler when
  // empty) hears a reward of a rewarded kind that was watched to the end.
  void show(const std::shared_ptr<detail::AdState>& ad,
            std::function<void(const Reward&)> earned = {});
  // Banners: registers a new banner area, applies show / hide / destroy.
  void add_banner(const std::shared_ptr<detail::AdState>& banner);
  void update_banner(detail::AdState& banner);
  void remove_banner(detail::AdState& banner);
  // Every banner view that exists and is not destroyed, in the order they were made, as
  // detail::describe_banner writes it (the runner's `ads banners`). Main thread.
  std::vector<std::string> banner_views() const;

  // Hands reports that are due to the report thread.
  void on_frame(World& world, float frame_time) override;
  // Waits for the reports of this frame, then shows banners whose load has completed.
  void on_after_frame(World& world, float frame_time) override;

  // Calls a handler of the ad's with a copy taken under its lock (report thread).
  template <typename Handler, typename... Args>
  static void notify(detail::AdState& ad, Handler detail::AdState::*handler, Args&&... args) {
    Handler copy;
    {
      std::lock_guard lock(ad.mutex);
      if (ad.destroyed) {
        return;
      }
      copy = ad.*handler;
    }
    if (copy) {
      copy(std::forward<Args>(args)...);
    }
  }

 private:
  struct Pending {
    double due;
    std::function<void()> report;
  };
  void report_later(std::function<void()> report);
  AdSurface* surface() const;

  bool pause_app_on_background_ = false;
  RequestConfiguration configuration_;
  double clock_ = 0.0;  // real seconds of frames seen
  std::vector<Pending> pending_;
  std::vector<std::weak_ptr<detail::AdState>> banners_;
  mutable std::mutex init_mutex_;
  int initializations_ = 0;
  ReportThread reports_;  // last: its thread stops before the members above go
};

}  // namespace wb::admob
