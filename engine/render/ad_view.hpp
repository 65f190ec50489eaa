#pragma once
// The full-screen ad view and the banner areas of the windowed game, drawn over the scene.
//
// A full-screen test ad shows a card with its title and network, a close button in the top
// right corner and a "Close" button. A rewarded ad counts down first (kRewardSeconds of
// real time, advanced by the window's loop while the game stands still behind the ad):
// meanwhile its left button shows the seconds left and its "Skip" button and the close
// button leave it skipped; at zero the reward is granted and either way out leaves it
// watched. Ads asked for while one is up wait their turn. Banners are drawn at their place
// with their size in density-independent units (the shorter side of the screen counts as
// 400 of them), scaled down to fit a narrow screen. Main thread only.

#include <deque>

#include "engine/platform/ad_surface.hpp"
#include "engine/render/painter.hpp"
#include "engine/ui/layout.hpp"

namespace wb {

class AdView final : public AdSurface {
 public:
  void show_full_screen(const FullScreenAd& ad, Done done) override;
  bool full_screen_showing() const override { return !queue_.empty(); }

  // Seconds a rewarded ad counts down before it grants its reward.
  static constexpr double kRewardSeconds = 5.0;
  // Real time passes for the ad in front (its countdown); the game is paused meanwhile.
  void advance(double seconds);
  // The world stands still behind a full-screen ad; only the ad's countdown runs.
  bool holds_still() const override { return !queue_.empty(); }
  void on_still_frame(World& world, double real_seconds) override {
    (void)world;
    advance(real_seconds);
  }
  // The ad in front is rewarded and its countdown has not ended.
  bool counting_down() const;

  // A pointer went down at `point` on a screen of width × height pixels. True when the view
  // took it: while an ad is up every pointer is the ad's (its buttons leave it), nothing
  // reaches the game.
  bool pointer_down(Vec2 point, int width, int height) override;
  // Esc or a gamepad's back button: leaves the ad as its close button would. False when no
  // ad is up.
  bool back() override;

  void draw(Painter& painter, int width, int height) const;

  // Where the buttons of the ad view are, in pixels.
  struct Layout {
    Rect card, close, watch, skip;  // watch and skip: a rewarded ad's countdown and skip
    Rect single;                    // the one "Close" button of an interstitial, or of a
                                    // rewarded ad once its reward is granted
  };
  static Layout layout(int width, int height);
  // The top-left corner of a banner of `size` pixels at its place.
  static Vec2 banner_corner(BannerPlace place, Vec2 size, float width, float height);
  // A banner's size in pixels on a screen of width × height: its units at the screen's
  // density, the width of the screen for a full-width one, scaled down (keeping its shape)
  // to fit the screen.
  static Vec2 banner_pixels(const BannerArea& area, float width, float height);

 private:
  struct Pending {
    FullScreenAd ad;
    Done done;
    double watched_seconds = 0.0;
  };
  void finish(AdOutcome outcome);

  std::deque<Pending> queue_;
};

}  // namespace wb
