/*
 * Simulates an ad network on the frame clock. Loads and initialisation wait in a pending list
 * until their latency has passed, while the events of a shown ad go straight to the report thread.
 * Each frame, on_frame posts the reports that are due; on_after_frame then waits for them and
 * refreshes the banner areas, so it has to run second for a finished load to show in the same
 * frame. The state of an ad is shared with the report thread under that ad's mutex, whereas the
 * pending and banner lists have no lock and belong to the main thread.
 */
#include "engine/sdk/admob/network.hpp"

#include <algorithm>
#include <utility>

#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"

namespace wb::admob {

namespace {

BannerPlace place_of(AdPosition position) {
  switch (position) {
    case AdPosition::top:
      return BannerPlace::top;
    case AdPosition::bottom:
      return BannerPlace::bottom;
    case AdPosition::top_left:
      return BannerPlace::top_left;
    case AdPosition::top_right:
      return BannerPlace::top_right;
    case AdPosition::bottom_left:
      return BannerPlace::bottom_left;
    case AdPosition::bottom_right:
      return BannerPlace::bottom_right;
    case AdPosition::center:
      return BannerPlace::center;
  }
  return BannerPlace::bottom;
}

bool is_rewarded(AdKind kind) {
  return kind == AdKind::rewarded || kind == AdKind::rewarded_interstitial;
}

std::string title_of(AdKind kind) {
  switch (kind) {
    case AdKind::interstitial:
      return "Test interstitial";
    case AdKind::rewarded:
      return "Test rewarded video";
    case AdKind::rewarded_interstitial:
      return "Test rewarded interstitial";
    case AdKind::banner:
      return "Test banner";
  }
  return "Test ad";
}

}  // namespace

Network::Network(World& world) : SimulatedAdNetwork(world, 20260401u) {}

// Reports still in pending_ are dropped without running. Those already posted do run, while the
// report thread's destructor finishes the queue.
Network::~Network() = default;

void Network::set_request_configuration(RequestConfiguration configuration) {
  configuration_ = std::move(configuration);
}

void Network::initialize(std::function<void(const InitStatus&)> done) {
  report_later([this, done = std::move(done)] {
    {
      std::lock_guard lock(init_mutex_);
      ++initializations_;
    }
    if (done) {
      done(InitStatus{true});
    }
  });
}

int Network::initializations() const {
  std::lock_guard lock(init_mutex_);
  return initializations_;
}

void Network::run_on_main_thread(std::function<void()> action) {
  world_.main_thread_queue().post(std::move(action));
}

AdSurface* Network::surface() const {
  return world_.system<AdSurface>();
}

void Network::report_later(std::function<void()> report) {
  // With the clock at 2.0 and a latency of 0.5 the report is due at 2.5. A negative latency counts
  // as zero, and even then the report waits for an on_frame to post it.
  pending_.push_back({clock_ + std::max(0.0, settings_.latency), std::move(report)});
}

void Network::load(const std::shared_ptr<detail::AdState>& ad, const AdRequest& request,
                   std::function<void(const AdError*)> result) {
  (void)request;  // keywords and extras do not change what the test units serve
  std::optional<AdError> error;
  // The outcome is fixed here, at the request, and only its delivery waits. The first failing
  // check wins: an unknown id while offline gives "network_error", not "invalid_request", and
  // fills() is asked only once the other checks have passed.
  std::optional<AdKind> kind = test_unit_kind(ad->unit_id);
  if (!reachable()) {
    error = AdError{"network_error", "The internet connection cannot be reached."};
  } else if (!kind || *kind != ad->kind) {
    error = AdError{"invalid_request", ad->unit_id.empty()
                                           ? std::string("The ad unit id is empty.")
                                           : "No " + std::string(to_string(ad->kind)) +
                                                 " ad unit has the id " + ad->unit_id + "."};
  } else if (settings_.fail_load) {
    error = AdError{"internal_error", "The ad could not be loaded (simulated failure)."};
  } else if (!fills()) {
    error = AdError{"no_fill", "No ad to show."};
  }
  report_later([ad, error, result = std::move(result)] {
    if (!error) {
      std::lock_guard lock(ad->mutex);
      // An ad destroyed while its load was under way stays unloaded.
      ad->loaded = !ad->destroyed;
    }
    if (result) {
      // The pointer refers to the copy of the error inside this report, so it is good only during
      // the call. The ad's lock is already released here, which lets the callback lock the ad
      // again.
      result(error ? &*error : nullptr);
    }
  });
}

void Network::show(const std::shared_ptr<detail::AdState>& ad,
                   std::function<void(const Reward&)> earned) {
  bool ready = false;
  {
    std::lock_guard lock(ad->mutex);
    if (ad->destroyed) {
      return;
    }
    // Testing and clearing `loaded` under one lock makes a second show of the same load find it
    // false and report a failure to show.
    ready = ad->loaded && !settings_.fail_show;
    if (ready) {
      ad->loaded = false;  // an ad is shown once
    }
  }
  if (!ready) {
    reports_.post([ad] { notify(*ad, &detail::AdState::on_failed_to_show); });
    return;
  }
  reports_.post([ad] { notify(*ad, &detail::AdState::on_opening); });

  // How the player left the ad decides its last events, reported in this order.
  auto left = [this, ad, earned = std::move(earned)](AdOutcome outcome) {
    shown_.push_back(std::string(to_string(ad->kind)) + " " + std::string(to_string(outcome)));
    reports_.post([ad, earned, outcome] {
      if (is_rewarded(ad->kind) && outcome == AdOutcome::watched) {
        Reward reward;
        if (earned) {
          earned(reward);
        } else {
          notify(*ad, &detail::AdState::on_earned_reward, reward);
        }
      }
      notify(*ad, &detail::AdState::on_closed);
    });
  };
  const AdOutcome viewer =
      settings_.viewer == ViewerChoice::watch ? AdOutcome::watched : AdOutcome::skipped;
  AdSurface* screen = surface();
  if (!screen) {
    // Without a surface the settings stand in for the player, but only for rewarded kinds; an
    // interstitial counts as closed whatever the viewer setting.
    left(is_rewarded(ad->kind) ? viewer : AdOutcome::closed);
    return;
  }
  FullScreenAd view;
  view.network = "AdMob";
  view.title = title_of(ad->kind);
  view.body = is_rewarded(ad->kind) ? "Watch to the end to earn the reward."
                                    : "This is a test ad of the AdMob network.";
  view.rewarded = is_rewarded(ad->kind);
  view.viewer_outcome = viewer;
  screen->show_full_screen(view, std::move(left));
}

void Network::add_banner(const std::shared_ptr<detail::AdState>& banner) {
  if (AdSurface* screen = surface()) {
    BannerArea area;
    area.place = place_of(banner->position);
    area.size = {static_cast<float>(banner->size.width), static_cast<float>(banner->size.height)};
    area.full_width = banner->size.full_width;
    area.label = banner->size.full_width
                     ? std::string("AdMob test banner")
                     : "AdMob test banner " + std::to_string(banner->size.width) + "x" +
                           std::to_string(banner->size.height);
    // Without a surface the id stays 0, which update_banner and remove_banner take to mean that
    // there is no area.
    banner->banner_id = screen->add_banner(area);
  }
  // Held weakly, so the list does not keep a dropped banner alive; on_after_frame clears out
  // expired entries.
  banners_.push_back(banner);
}

void Network::update_banner(detail::AdState& banner) {
  AdSurface* screen = surface();
  if (!screen || banner.banner_id == 0) {
    return;
  }
  bool visible = false;
  {
    std::lock_guard lock(banner.mutex);
    // The three flags are read together under the lock, which is released before the surface is
    // called.
    visible = banner.loaded && banner.shown && !banner.destroyed;
  }
  screen->set_banner_visible(banner.banner_id, visible);
}

std::string detail::describe_banner(const AdState& banner) {
  const std::string size = banner.size.full_width ? std::string("smart")
                                                  : std::to_string(banner.size.width) + "x" +
                                                        std::to_string(banner.size.height);
  const bool on_screen = banner.loaded && banner.shown && !banner.destroyed;
  return size + " " + word_of(banner.position) + (on_screen ? " shown" : " hidden");
}

std::vector<std::string> Network::banner_views() const {
  std::vector<std::string> lines;
  for (const std::weak_ptr<detail::AdState>& weak : banners_) {
    if (std::shared_ptr<detail::AdState> banner = weak.lock()) {
      std::lock_guard lock(banner->mutex);
      if (!banner->destroyed) {
        lines.push_back(detail::describe_banner(*banner));
      }
    }
  }
  return lines;
}

void Network::remove_banner(detail::AdState& banner) {
  if (AdSurface* screen = surface(); screen && banner.banner_id != 0) {
    screen->remove_banner(banner.banner_id);
  }
  // Clearing the id makes a repeated removal harmless: a banner that was destroyed is removed
  // again by its destructor, and a later update finds no area to change.
  banner.banner_id = 0;
}

void Network::on_frame(World& world, float frame_time) {
  (void)frame_time;
  clock_ += world.time().real_frame_time();
  if (pending_.empty()) {
    return;
  }
  // Due reports go in the order they were requested; the rest keep waiting, in order, in
  // the same memory.
  std::size_t kept = 0;
  // With the clock at 2.0 and reports due at 1.0, 3.0 and 2.0, the first and third are posted, the
  // second moves to slot 0, `kept` ends at 1 and the erase trims the rest.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].due <= clock_) {
      reports_.post(std::move(pending_[i].report));
    } else {
      // Skips moving an entry onto itself, which could lose its report.
      if (kept != i) {
        pending_[kept] = std::move(pending_[i]);
      }
      ++kept;
    }
  }
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
}

void Network::on_after_frame(World& world, float frame_time) {
  (void)world, (void)frame_time;
  // Load reports set `loaded` on the other thread, so they must finish before the loop reads it to
  // decide which banners are visible.
  reports_.wait_idle();
  for (auto it = banners_.begin(); it != banners_.end();) {
    if (std::shared_ptr<detail::AdState> banner = it->lock()) {
      update_banner(*banner);
      ++it;
    } else {
      it = banners_.erase(it);
    }
  }
}

}  // namespace wb::admob
