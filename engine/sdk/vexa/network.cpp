/*
 * Answers calls with queued reports: each has a due time on the network's own clock, and
 * on_frame() advances that clock and delivers what is due. load() and load_banner() judge their
 * request only when the report comes due, while show() judges at the call, uses up the load and
 * hands the ad to the AdSurface, whose outcome returns through a callback. The one banner is kept
 * as state, from which place_banner() rebuilds it on the surface.
 */
#include "engine/sdk/vexa/network.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"

namespace wb::vexa {

namespace {

constexpr std::array<std::string_view, 6> kPlacements = {"Interstitial_Android", "Interstitial_iOS",
                                                         "Rewarded_Android",     "Rewarded_iOS",
                                                         "Banner_Android",       "Banner_iOS"};

bool known_placement(std::string_view placement) {
  return std::find(kPlacements.begin(), kPlacements.end(), placement) != kPlacements.end();
}

bool is_banner(std::string_view placement) {
  return placement.starts_with("Banner_");
}

bool is_rewarded(std::string_view placement) {
  return placement.starts_with("Rewarded_");
}

bool valid_game_id(std::string_view id) {
  // The length test also turns away an empty id, for which all_of would be true. "1234567" passes;
  // "123456" and "12345x7" do not.
  return id.size() == 7 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

BannerPlace place_of(BannerPosition position) {
  switch (position) {
    case BannerPosition::top_left:
      return BannerPlace::top_left;
    case BannerPosition::top_center:
      return BannerPlace::top;
    case BannerPosition::top_right:
      return BannerPlace::top_right;
    case BannerPosition::bottom_left:
      return BannerPlace::bottom_left;
    case BannerPosition::bottom_center:
      return BannerPlace::bottom;
    case BannerPosition::bottom_right:
      return BannerPlace::bottom_right;
    case BannerPosition::center:
      return BannerPlace::center;
  }
  return BannerPlace::top;
}

}  // namespace

std::string_view to_string(InitializationError error) {
  switch (error) {
    case InitializationError::internal_error:
      return "INTERNAL_ERROR";
    case InitializationError::invalid_argument:
      return "INVALID_ARGUMENT";
    case InitializationError::ad_blocker_detected:
      return "AD_BLOCKER_DETECTED";
  }
  return "UNKNOWN";
}

std::string_view to_string(LoadError error) {
  switch (error) {
    case LoadError::initialize_failed:
      return "INITIALIZE_FAILED";
    case LoadError::internal_error:
      return "INTERNAL_ERROR";
    case LoadError::invalid_argument:
      return "INVALID_ARGUMENT";
    case LoadError::no_fill:
      return "NO_FILL";
    case LoadError::timeout:
      return "TIMEOUT";
  }
  return "UNKNOWN";
}

std::string_view to_string(ShowError error) {
  switch (error) {
    case ShowError::not_initialized:
      return "NOT_INITIALIZED";
    case ShowError::not_ready:
      return "NOT_READY";
    case ShowError::video_player_error:
      return "VIDEO_PLAYER_ERROR";
    case ShowError::invalid_argument:
      return "INVALID_ARGUMENT";
    case ShowError::no_connection:
      return "NO_CONNECTION";
    case ShowError::already_showing:
      return "ALREADY_SHOWING";
    case ShowError::internal_error:
      return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

std::string_view to_string(CompletionState state) {
  switch (state) {
    case CompletionState::skipped:
      return "SKIPPED";
    case CompletionState::completed:
      return "COMPLETED";
    case CompletionState::unknown:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

// The seed is fixed, so each run starts the same sequence of fill draws.
Network::Network(World& world) : SimulatedAdNetwork(world, 20260402u) {}

Network::~Network() = default;

// Attaching again gives a new serial, so reports queued under the old one are no longer delivered.
// The serial also tells apart two listeners that lived at the same address, one after the other.
void Network::attach(const void* listener) {
  listeners_[listener] = next_serial_++;
}

void Network::detach(const void* listener) {
  listeners_.erase(listener);
  // Clears only the waiting reports. Those already moved to due_ in the current frame stay there,
  // and the lookup in on_frame() skips them.
  std::erase_if(reports_, [listener](const Report& r) { return r.listener == listener; });
}

// Queues `deliver` for the first on_frame() whose clock reaches the due time: at clock 10.0 a
// delay of 0.5 gives 10.5, and a negative delay counts as 0. Even a delay of 0 waits for
// on_frame(), so a listener is not called back from inside its own request. For a listener that is
// not attached, nothing is queued.
void Network::report(double delay, const void* listener, std::function<void()> deliver) {
  std::uint64_t serial = 0;
  if (listener) {
    auto it = listeners_.find(listener);
    if (it == listeners_.end()) {
      return;  // nobody would hear it
    }
    serial = it->second;
  }
  reports_.push_back({clock_ + std::max(0.0, delay), listener, serial, std::move(deliver)});
}

// The outcome is fixed at the call, but initialized_ turns true only when the report is delivered.
// A load() made right after, at the same latency, can still succeed, because its report is
// delivered second.
void Network::initialize(std::string game_id, bool test_mode, InitializationListener* listener) {
  game_id_ = std::move(game_id);
  test_mode_ = test_mode;
  std::optional<std::pair<InitializationError, std::string>> failure;
  if (!valid_game_id(game_id_)) {
    failure = {{InitializationError::invalid_argument,
                "The game id must be 7 decimal digits, found '" + game_id_ + "'."}};
  } else if (settings_.fail_init) {
    failure = {{InitializationError::internal_error, "Initialization failed (simulated)."}};
  } else if (!reachable()) {
    failure = {{InitializationError::internal_error, "No internet connection."}};
  }
  report(settings_.latency, listener, [this, listener, failure] {
    if (failure) {
      if (listener) {
        listener->on_initialization_failed(failure->first, failure->second);
      }
      return;
    }
    initialized_ = true;
    if (listener) {
      listener->on_initialization_complete();
    }
  });
}

void Network::load(std::string placement, LoadListener* listener) {
  report(settings_.latency, listener, [this, placement, listener] {
    // Decided when the report comes: initialisation may have completed meanwhile.
    std::optional<std::pair<LoadError, std::string>> failure;
    // The first failure that applies wins. fills() stands last so that a load failing for another
    // reason does not use up a random draw.
    if (!initialized_) {
      failure = {{LoadError::initialize_failed, "The network is not initialized."}};
    } else if (!known_placement(placement) || is_banner(placement)) {
      failure = {{LoadError::invalid_argument, "No ad placement '" + placement + "'."}};
    } else if (!reachable()) {
      failure = {{LoadError::timeout, "No internet connection."}};
    } else if (settings_.fail_load) {
      failure = {{LoadError::internal_error, "The ad could not be loaded (simulated)."}};
    } else if (!fills()) {
      failure = {{LoadError::no_fill, "No ad to show."}};
    }
    if (failure) {
      if (listener) {
        listener->on_ad_failed_to_load(placement, failure->first, failure->second);
      }
      return;
    }
    // Only known full-screen placements get this far, so the map holds at most four entries.
    // Loading twice before a show still allows one show.
    loaded_[placement] = true;
    if (listener) {
      listener->on_ad_loaded(placement);
    }
  });
}

bool Network::is_loaded(std::string_view placement) const {
  auto it = loaded_.find(std::string(placement));
  return it != loaded_.end() && it->second;
}

void Network::show(std::string placement, ShowListener* listener) {
  std::optional<std::pair<ShowError, std::string>> failure;
  if (!initialized_) {
    failure = {{ShowError::not_initialized, "The network is not initialized."}};
  } else if (!known_placement(placement) || is_banner(placement)) {
    failure = {{ShowError::invalid_argument, "No ad placement '" + placement + "'."}};
  } else if (!is_loaded(placement)) {
    failure = {{ShowError::not_ready, "Placement " + placement + " is not ready."}};
  } else if (!reachable()) {
    failure = {{ShowError::no_connection, "No internet connection."}};
  } else if (settings_.fail_show) {
    failure = {{ShowError::internal_error, "The ad could not be shown (simulated)."}};
  }
  // A failed show leaves the load in place, so the placement can be shown later without a new one.
  if (failure) {
    report(0.0, listener, [placement, listener, failure] {
      if (listener) {
        listener->on_show_failure(placement, failure->first, failure->second);
      }
    });
    return;
  }
  loaded_[placement] = false;  // a placement shows once per load
  // Queued before the surface is asked, so on_show_start comes before on_show_complete even when
  // the ad ends at once: reports due in the same frame go out in queue order.
  report(0.0, listener, [placement, listener] {
    if (listener) {
      listener->on_show_start(placement);
    }
  });

  const bool rewarded = is_rewarded(placement);
  // Runs when the ad ends: notes it for take_shown() and queues the completion. An interstitial
  // completes whatever the outcome; a rewarded ad that was neither watched nor skipped, such as
  // one closed, gives unknown. It holds `this`, so the network has to outlive the ad on the
  // surface.
  auto left = [this, placement, listener, rewarded](AdOutcome outcome) {
    shown_.push_back((rewarded ? "rewarded " : "interstitial ") + std::string(to_string(outcome)));
    CompletionState state = CompletionState::completed;
    if (rewarded) {
      state = outcome == AdOutcome::watched   ? CompletionState::completed
              : outcome == AdOutcome::skipped ? CompletionState::skipped
                                              : CompletionState::unknown;
    }
    report(0.0, listener, [placement, listener, state] {
      if (listener) {
        listener->on_show_complete(placement, state);
      }
    });
  };
  const AdOutcome viewer =
      settings_.viewer == ViewerChoice::watch ? AdOutcome::watched : AdOutcome::skipped;
  AdSurface* screen = world_.system<AdSurface>();
  if (!screen) {
    // Without a surface nobody can choose, so the ad ends inside this call: a rewarded one as
    // settings_.viewer says, an interstitial as closed.
    left(rewarded ? viewer : AdOutcome::closed);
    return;
  }
  FullScreenAd view;
  view.network = "Vexa";
  view.title = rewarded ? "Test rewarded video" : "Test interstitial";
  view.body = "Placement " + placement + (test_mode_ ? " (test mode)" : "");
  view.rewarded = rewarded;
  view.viewer_outcome = viewer;
  screen->show_full_screen(view, std::move(left));
}

void Network::set_banner_position(BannerPosition position) {
  banner_position_ = position;
  place_banner();
}

// Takes the old banner off and adds a new one, so it has to run after a change of position, load
// or visibility. An id of 0 means no banner is on the surface. A loaded but hidden banner is still
// added, only invisible.
void Network::place_banner() {
  AdSurface* screen = world_.system<AdSurface>();
  if (!screen) {
    return;
  }
  if (banner_id_ != 0) {
    screen->remove_banner(banner_id_);
    banner_id_ = 0;
  }
  if (!banner_loaded_) {
    return;
  }
  BannerArea area;
  area.place = place_of(banner_position_);
  area.size = {320.0f, 50.0f};
  area.label = "Vexa test banner " + banner_placement_;
  banner_id_ = screen->add_banner(area);
  screen->set_banner_visible(banner_id_, banner_shown_);
}

void Network::load_banner(std::string placement, BannerLoadOptions options) {
  report(settings_.latency, nullptr, [this, placement, options = std::move(options)] {
    std::string problem;
    if (!initialized_) {
      problem = "The network is not initialized.";
    } else if (!known_placement(placement) || !is_banner(placement)) {
      problem = "No banner placement '" + placement + "'.";
    } else if (!reachable()) {
      problem = "No internet connection.";
    } else if (settings_.fail_load || !fills()) {
      problem = "No banner to show.";
    }
    if (!problem.empty()) {
      if (options.error) {
        options.error(problem);
      }
      return;
    }
    banner_placement_ = placement;
    banner_loaded_ = true;
    // The banner is visible at once if show_banner() came before the load. Placing it comes first
    // so that `loaded` finds it in place.
    place_banner();
    if (options.loaded) {
      options.loaded();
    }
  });
}

void Network::show_banner(std::string placement, BannerShowOptions options) {
  (void)placement;
  banner_shown_ = true;
  place_banner();
  // The report takes its own copy of `shown`, which has to happen before `options` is moved from
  // below.
  if (banner_loaded_ && options.shown) {
    report(0.0, nullptr, options.shown);
  }
  banner_show_options_ = std::move(options);
}

void Network::hide_banner() {
  banner_shown_ = false;
  place_banner();
  if (banner_show_options_.hidden) {
    report(0.0, nullptr, banner_show_options_.hidden);
  }
}

void Network::on_frame(World& world, float frame_time) {
  (void)frame_time;
  clock_ += world.time().real_frame_time();
  if (reports_.empty()) {
    return;
  }
  // The due reports move out in order (a delivery may add reports); the rest keep
  // waiting, in order, in the same memory.
  due_.clear();
  // With A due, B waiting and C due, A and C go to due_, B moves to slot 0 and the erase cuts from
  // slot 1. Reports delivered in one frame keep their queue order, whatever their due times.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < reports_.size(); ++i) {
    if (reports_[i].due <= clock_) {
      due_.push_back(std::move(reports_[i]));
    } else {
      if (kept != i) {
        reports_[kept] = std::move(reports_[i]);
      }
      ++kept;
    }
  }
  reports_.erase(reports_.begin() + static_cast<std::ptrdiff_t>(kept), reports_.end());
  for (Report& r : due_) {
    if (r.listener) {
      // Looked up anew for each report, as an earlier delivery in this loop may have detached or
      // re-attached the listener.
      auto it = listeners_.find(r.listener);
      if (it == listeners_.end() || it->second != r.serial) {
        continue;  // the listener has gone
      }
    }
    r.deliver();
  }
  due_.clear();
}

}  // namespace wb::vexa
