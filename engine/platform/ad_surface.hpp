#pragma once
// Where full-screen ads and banners appear, the same on every face: the world's AdSurface
// keeps the ads that are up, their countdown, where their buttons lie and what a press on
// them does; the window's renderer only draws it (engine/render/ad_view.hpp).
//
// The simulated ad networks (engine/sdk) put a test ad up with show_full_screen() and learn
// through the callback how it was left. Who leaves it:
//   - the simulated viewer, by default (the runner): at once, from inside show_full_screen,
//     closed, or for a rewarded ad as the network's viewer setting says (watched, skipped);
//   - the player, once set_waits_for_player(true) (the window, a replay of a window's
//     run): the ad stays up, every pointer is the ad's, and the world stands still behind
//     it (holds_still) while only the ad's countdown runs, with the frames' real length,
//     until the player leaves it with its buttons or the back action. Ads asked for while
//     one is up wait their turn.
// Banners are areas of a given size at a named place of the screen that are shown and
// hidden.
//
// Installed once per world (app/modules.cpp); find it with world.system<wb::AdSurface>().
// Main thread only; the callbacks run on the main thread.

#include <cstdint>
#include <deque>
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
  // How the simulated viewer leaves a rewarded ad (the `ads` command's viewer choice).
  AdOutcome viewer_outcome = AdOutcome::watched;
};

// Named places of a banner, as ad SDKs name them.
enum class BannerPlace { top, bottom, top_left, top_right, bottom_left, bottom_right, center };

struct BannerArea {
  BannerPlace place = BannerPlace::bottom;
  Vec2 size{320.0f, 50.0f};  // density-independent units (1 dp ≈ 1/160 inch)
  std::string label = "Test banner";
  bool full_width = false;  // spans the screen's width (size.x is then ignored)
};

class AdSurface final : public System {
 public:
  using Done = std::function<void(AdOutcome)>;
  Stage stage() const override { return Stage::ads; }

  // The player leaves full-screen ads from now on, not the simulated viewer.
  void set_waits_for_player(bool waits) { waits_for_player_ = waits; }
  bool waits_for_player() const { return waits_for_player_; }

  // Puts an ad over the game; `done` runs once when it is left.
  void show_full_screen(const FullScreenAd& ad, Done done);
  // A full-screen ad is up (or waiting its turn).
  bool full_screen_showing() const { return !queue_.empty(); }
  // The ad in front, nullptr when none is up.
  const FullScreenAd* front() const { return queue_.empty() ? nullptr : &queue_.front().ad; }

  // Seconds a rewarded ad counts down before it grants its reward.
  static constexpr double kRewardSeconds = 5.0;
  // The ad in front is rewarded and its countdown has not ended.
  bool counting_down() const;
  // Seconds the ad in front has been up, counted while the world stood still behind it.
  double watched_seconds() const { return queue_.empty() ? 0.0 : queue_.front().watched; }

  // A pointer went down at `point` on a screen of width × height pixels. True when the
  // surface took it: while an ad is up every pointer is the ad's. Its close button leaves
  // it (skipped while a reward still counts down); its single button leaves it once the
  // countdown is over (closed, or watched); Skip leaves a counting rewarded ad skipped.
  bool pointer_down(Vec2 point, int width, int height);
  // The player's back (Esc, a gamepad's back button): leaves the ad that is up as its
  // close button would. False when no ad is up.
  bool back();

  // Where the full-screen ad's parts lie, in pixels, on a screen of width × height.
  struct Layout {
    Rect card, close, watch, skip;  // watch and skip: a rewarded ad's countdown and skip
    Rect single;                    // the one "Close" button of an interstitial, or of a
                                    // rewarded ad once its reward is granted
  };
  static Layout layout(int width, int height);
  // A banner's size in pixels on a screen of width × height: its units at the screen's
  // density (the shorter side counts as 400 of them), the width of the screen for a
  // full-width one, scaled down (keeping its shape) to fit the screen.
  static Vec2 banner_pixels(const BannerArea& area, float width, float height);
  // The top-left corner of a banner of `size` pixels at its place.
  static Vec2 banner_corner(BannerPlace place, Vec2 size, float width, float height);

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

  // The world stands still behind an ad the player has to leave; its countdown runs.
  bool holds_still() const override { return waits_for_player_ && !queue_.empty(); }
  void on_still_frame(World& world, double real_seconds) override;

 private:
  struct Pending {
    FullScreenAd ad;
    Done done;
    double watched = 0.0;
  };
  void finish(AdOutcome outcome);

  bool waits_for_player_ = false;
  std::deque<Pending> queue_;
  std::map<int, Banner> banners_;
  int next_banner_ = 1;
};

}  // namespace wb
