#pragma once
// The full-screen ad view and the banner areas of the windowed game, drawn over the scene.
//
// A full-screen test ad shows a card with its title and network, a close button in the top
// right corner and, for a rewarded ad, "Watch" and "Skip" buttons (an interstitial has a
// "Close" button instead). Ads asked for while one is up wait their turn. Banners are drawn
// at their place with their size in density-independent units (the shorter side of the
// screen counts as 400 of them). Main thread only.

#include <deque>

#include "engine/platform/ad_surface.hpp"
#include "engine/render/painter.hpp"
#include "engine/ui/layout.hpp"

namespace wb {

class AdView final : public AdSurface {
 public:
  void show_full_screen(const FullScreenAd& ad, Done done) override;
  bool full_screen_showing() const override { return !queue_.empty(); }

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
    Rect card, close, watch, skip;  // watch is the "Close" button of an interstitial
  };
  static Layout layout(int width, int height);
  // The top-left corner of a banner of `size` pixels at its place.
  static Vec2 banner_corner(BannerPlace place, Vec2 size, float width, float height);

 private:
  struct Pending {
    FullScreenAd ad;
    Done done;
  };
  void finish(AdOutcome outcome);

  std::deque<Pending> queue_;
};

}  // namespace wb
