// The world's full-screen ads and banners without a display: who leaves an ad (the
// simulated viewer at once, or the player through the surface's own buttons and the back
// action), the countdown of a rewarded ad while the world stands still behind it, and where
// the buttons and banners lie.

#include "engine/platform/ad_surface.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace wb {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// How each ad was left, by name.
struct Outcomes {
  std::vector<std::string> lines;
  AdSurface::Done of(const char* name) {
    return [this, name](AdOutcome o) {
      lines.push_back(std::string(name) + " " + std::string(to_string(o)));
    };
  }
};

TEST(AdSurface, TheSimulatedViewerLeavesEachAdAtOnceAsTheNetworkSays) {
  AdSurface ads;
  Outcomes left;
  ads.show_full_screen({"AdMob", "Test interstitial", "", false}, left.of("interstitial"));
  FullScreenAd skipped{"Vexa", "Test rewarded", "", true};
  skipped.viewer_outcome = AdOutcome::skipped;
  ads.show_full_screen(skipped, left.of("rewarded"));
  EXPECT_EQ(left.lines, (std::vector<std::string>{"interstitial closed", "rewarded skipped"}));
  EXPECT_FALSE(ads.full_screen_showing());
  EXPECT_FALSE(ads.holds_still());
}

TEST(AdSurface, ThePlayerLeavesTheAdsInTurnWithTheirButtonsAndTheCountdownGrantsTheReward) {
  AdSurface ads;
  ads.set_waits_for_player(true);
  Outcomes left;
  ads.show_full_screen({"AdMob", "Test rewarded", "", true}, left.of("rewarded"));
  ads.show_full_screen({"Vexa", "Test interstitial", "", false}, left.of("interstitial"));
  ASSERT_NE(ads.front(), nullptr);
  EXPECT_EQ(ads.front()->title, "Test rewarded");
  World world;
  const AdSurface::Layout l = AdSurface::layout(kWidth, kHeight);

  // A tap beside the buttons is swallowed and leaves the ad up.
  EXPECT_TRUE(ads.pointer_down({l.card.min.x + 4, l.card.center().y}, kWidth, kHeight));
  // The rewarded one counts down: its single button does nothing until the reward is granted.
  EXPECT_TRUE(ads.counting_down());
  EXPECT_TRUE(ads.pointer_down(l.single.center(), kWidth, kHeight));
  ads.on_still_frame(world, AdSurface::kRewardSeconds - 0.5);
  EXPECT_TRUE(ads.pointer_down(l.single.center(), kWidth, kHeight));
  EXPECT_TRUE(left.lines.empty());
  ads.on_still_frame(world, 0.5);
  EXPECT_FALSE(ads.counting_down());
  // Closed once granted, it counts as watched; the interstitial follows, and its close
  // button ends it.
  EXPECT_TRUE(ads.pointer_down(l.single.center(), kWidth, kHeight));
  EXPECT_TRUE(ads.full_screen_showing());
  EXPECT_EQ(ads.watched_seconds(), 0.0) << "the next ad's own countdown";
  EXPECT_TRUE(ads.pointer_down(l.close.center(), kWidth, kHeight));
  EXPECT_FALSE(ads.full_screen_showing());
  EXPECT_EQ(left.lines, (std::vector<std::string>{"rewarded watched", "interstitial closed"}));
  EXPECT_FALSE(ads.pointer_down(l.close.center(), kWidth, kHeight)) << "the game gets taps again";

  // Leaving a rewarded ad early (back, its close or its skip button) is a skip.
  const struct {
    const char* how;
    double watched;
    const char* outcome;
  } ways[] = {{"back", 0.0, "skipped"},
              {"close", 1.0, "skipped"},
              {"skip", 1.0, "skipped"},
              {"back", 5.0, "watched"},
              {"skip", 5.0, "up"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(std::string(way.how) + " after " + std::to_string(way.watched) + " s");
    left.lines.clear();
    ads.show_full_screen({"AdMob", "Test rewarded", "", true}, left.of("ad"));
    ads.on_still_frame(world, way.watched);
    const std::string how = way.how;
    if (how == "back") {
      EXPECT_TRUE(ads.back());
    } else {
      EXPECT_TRUE(
          ads.pointer_down(how == "close" ? l.close.center() : l.skip.center(), kWidth, kHeight));
    }
    if (std::string(way.outcome) == "up") {
      EXPECT_TRUE(ads.full_screen_showing()) << "no skip once granted";
      EXPECT_TRUE(ads.back());
    } else {
      EXPECT_EQ(left.lines, std::vector<std::string>{std::string("ad ") + way.outcome});
    }
  }
  EXPECT_FALSE(ads.back()) << "no ad is up";
}

TEST(AdSurface, TheWorldStandsStillBehindAnAdThePlayerHasToLeave) {
  World world;
  AdSurface& ads = world.add_system(std::make_unique<AdSurface>());
  ads.set_waits_for_player(true);
  world.frame(1.0 / 60.0);
  const double before = world.time().scaled_time();
  ads.show_full_screen({"AdMob", "Test rewarded", "", true}, {});
  EXPECT_TRUE(world.held_still());
  for (int i = 0; i < 120; ++i) {
    world.frame(1.0 / 60.0);
  }
  EXPECT_EQ(world.time().scaled_time(), before) << "no game time passes";
  EXPECT_NEAR(ads.watched_seconds(), 2.0, 1e-9) << "the countdown runs with the frames";
  EXPECT_TRUE(ads.back());
  world.frame(1.0 / 60.0);
  EXPECT_GT(world.time().scaled_time(), before) << "the game goes on once it is left";
}

TEST(AdSurfaceBanners, KeepTheirShapeOnAnyScreenAndAFullWidthOneSpansIt) {
  using wb::AdSurface;
  using wb::BannerArea;
  using wb::BannerPlace;
  using wb::Vec2;
  BannerArea leaderboard{BannerPlace::top, {728, 90}, "", false};
  // Landscape 1280 × 720: 1.8 px per unit would make it 1310 px wide; it shrinks to fit.
  Vec2 wide = AdSurface::banner_pixels(leaderboard, 1280, 720);
  EXPECT_FLOAT_EQ(wide.x, 1280.0f);
  EXPECT_NEAR(wide.y / wide.x, 90.0f / 728.0f, 1e-4);
  // Portrait 720 × 1280: the same 1.8 px per unit, the same fit.
  Vec2 tall = AdSurface::banner_pixels(leaderboard, 720, 1280);
  EXPECT_FLOAT_EQ(tall.x, 720.0f);
  BannerArea rect{BannerPlace::center, {300, 250}, "", false};
  EXPECT_EQ(AdSurface::banner_pixels(rect, 800, 400), Vec2(300, 250));
  EXPECT_EQ(AdSurface::banner_pixels(rect, 2000, 200), Vec2(150, 125))
      << "the shorter side sets the density";
  BannerArea smart{BannerPlace::bottom, {0, 50}, "", true};
  EXPECT_EQ(AdSurface::banner_pixels(smart, 1280, 720), Vec2(1280, 90));
  // Corners by place.
  EXPECT_EQ(AdSurface::banner_corner(BannerPlace::bottom_right, {100, 20}, 800, 400),
            Vec2(700, 380));
  EXPECT_EQ(AdSurface::banner_corner(BannerPlace::center, {100, 20}, 800, 400), Vec2(350, 190));
  EXPECT_EQ(AdSurface::banner_corner(BannerPlace::top_left, {100, 20}, 800, 400), Vec2(0, 0));
}

}  // namespace
}  // namespace wb
