#pragma once
// Where full-screen ads and banners appear: the windowed game draws them over the scene;
// the headless runner logs them and closes full-screen ads at once.
//
// The simulated ad networks (engine/sdk) put a test ad up with show_full_screen() and learn
// through the callback how the player left it. Banners are areas of a given size at a
// named place of the screen that are shown and hidden.
//
// Install one per world as wb::AdSurface: world.add_system(std::unique_ptr<wb::AdSurface>(...))
// so that world.system<wb::AdSurface>() finds it. Main thread only; callbacks run on the
// main thread, never from inside show_full_screen() of the windowed surface (the player has
// to act first), but from inside it for the headless one.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace wb {

// How the player left a full-screen ad.
enum class AdOutcome {
  closed,   // the close button (an interstitial's only way out)
  watched,  // a rewarded ad watched to the end
  skipped,  // a rewarded ad left early
};

inline std::string_view to_string(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::closed:
      return "closed";
    case AdOutcome::watched:
      return "watched";
    case AdOutcome::skipped:
      return "skipped";
  }
  return "closed";
}

struct FullScreenAd {
  std::string network;    // "AdMob", "Vexa": shown in the corner
  std::string title;      // "Test interstitial"
  std::string body;       // a line under the title
  bool rewarded = false;  // offers watch and skip instead of a plain close
  // When set, a rewarded ad is reported as this outcome (the `ads` command's viewer choice)
  // by the headless surface.
  AdOutcome headless_outcome = AdOutcome::watched;
};

// Named places of a banner, as ad SDKs name them.
enum class BannerPlace { top, bottom, top_left, top_right, bottom_left, bottom_right, center };

struct BannerArea {
  BannerPlace place = BannerPlace::bottom;
  Vec2 size{320.0f, 50.0f};  // density-independent units (1 dp ≈ 1/160 inch)
  std::string label = "Test banner";
  bool full_width = false;  // spans the screen's width (size.x is then ignored)
};

class AdSurface : public System {
 public:
  Stage stage() const override { return Stage::ads; }
  using Done = std::function<void(AdOutcome)>;

  // Puts an ad over the game; `done` runs once when the player leaves it. A second ad asked
  // for while one is up replaces nothing: it waits until the first is left.
  virtual void show_full_screen(const FullScreenAd& ad, Done done) = 0;
  // A full-screen ad is up (or waiting its turn).
  virtual bool full_screen_showing() const = 0;
  // A pointer went down at `point` on a screen of width × height pixels. True when the
  // surface took it: while an ad is up every pointer is the ad's. Input asks first.
  virtual bool pointer_down(Vec2 point, int width, int height) {
    (void)point, (void)width, (void)height;
    return false;
  }
  // The player's back (Esc, a gamepad's back button): leaves the ad that is up as its
  // close button would. False when no ad is up.
  virtual bool back() { return false; }

  // Makes a banner area, hidden; returns its id (never 0).
  int add_banner(const BannerArea& area) {
    int id = next_banner_++;
    banners_[id] = {area, false};
    return id;
  }
  void set_banner_visible(int id, bool visible) {
    if (auto it = banners_.find(id); it != banners_.end()) {
      it->second.visible = visible;
    }
  }
  void remove_banner(int id) { banners_.erase(id); }
  bool banner_visible(int id) const {
    auto it = banners_.find(id);
    return it != banners_.end() && it->second.visible;
  }

  struct Banner {
    BannerArea area;
    bool visible = false;
  };
  const std::map<int, Banner>& banners() const { return banners_; }

 private:
  std::map<int, Banner> banners_;
  int next_banner_ = 1;
};

// The surface of the headless runner: it logs each full-screen ad and leaves it at once
// (closed, or the ad's headless outcome when it is rewarded).
class HeadlessAdSurface final : public AdSurface {
 public:
  void show_full_screen(const FullScreenAd& ad, Done done) override {
    AdOutcome outcome = ad.rewarded ? ad.headless_outcome : AdOutcome::closed;
    log_info("ad surface: {} \"{}\" shown and {}", ad.network, ad.title, to_string(outcome));
    if (done) {
      done(outcome);
    }
  }
  bool full_screen_showing() const override { return false; }
};

}  // namespace wb
