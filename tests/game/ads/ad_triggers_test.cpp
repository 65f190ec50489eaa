// The ad triggers and the loading overlay's removal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdk/admob/banner_view.hpp"
#include "game/ads/Adsshow.hpp"
#include "game/ads/Loadingadsoff.hpp"
#include "tests/game/ads/ad_world.hpp"

namespace game::test {
namespace {

using ::testing::ElementsAre;

// A panel with a trigger, hidden until the test shows it.
template <typename Trigger>
Trigger& add_panel(wb::World& world, bool rec_banner, bool vexa_first) {
  // The trigger's flags are set and the panel awakened while it is inactive, so the trigger is
  // first enabled when the test shows the panel, with its flags already in place.
  wb::Object& panel = world.create_object("Panel");
  panel.set_active(false);
  auto& trigger = panel.add<Trigger>();
  trigger.RecBanner = rec_banner;
  trigger.Vexapiror = vexa_first;
  world.awaken(panel);
  return trigger;
}

// Two triggers with opposite network orders ask in the same frame. They share one loading overlay,
// yet each has its own routine running on the controller, and each network ends up showing one
// interstitial.
TEST_F(AdWorld, ATriggerAsksOneFrameAfterItsObjectIsEnabledInItsNetworkOrder) {
  open();
  settle();
  auto& admob_first = add_panel<Adsshow>(world, false, false);
  auto& vexa_first = add_panel<AdsshowInst>(world, false, true);
  admob_first.object().set_active(true);
  vexa_first.object().set_active(true);
  EXPECT_EQ(count_named(world, "Loading"), 0) << "not in the frame of the enabling";
  world.frame(kDt);
  EXPECT_EQ(count_named(world, "Loading"), 1);
  EXPECT_EQ(world.running_routines(*controller), 2);
  // Switched off after the request has gone out but before its wait is over, which is the case
  // where a withdrawal would show.
  admob_first.object().set_active(false);
  run(world, 2.1);
  EXPECT_THAT(admob_shown(), ElementsAre("interstitial closed")) << "a disable withdraws nothing";
  EXPECT_THAT(vexa_shown(), ElementsAre("interstitial closed"));

  // Every enabling asks again.
  admob_first.object().set_active(true);
  run(world, 2.2);
  EXPECT_THAT(vexa_shown(), ElementsAre("interstitial closed")) << "AdMob's is shown already";
}

// Enabled and disabled with no frame between. The 2.5 seconds then outlast the wait seen in the
// other tests, so a request that was merely late would still be caught.
TEST_F(AdWorld, ATriggerDisabledBeforeItsFrameAsksForNothing) {
  open();
  settle();
  auto& trigger = add_panel<Adsshow>(world, true, false);
  trigger.object().set_active(true);
  trigger.object().set_active(false);
  run(world, 2.5);
  EXPECT_EQ(count_named(world, "Loading"), 0);
  EXPECT_THAT(admob_shown(), ElementsAre());
}

// The banner is still hidden after 1 second and visible by 2.1. Hiding has no such wait: it is
// checked without running another frame.
TEST_F(AdWorld, ARectangleBannerTriggerShowsItAfterTheWaitAndHidesItWhenDisabled) {
  open();
  settle();
  auto& trigger = add_panel<Adsshow>(world, true, false);
  trigger.object().set_active(true);
  run(world, 1.0);
  EXPECT_FALSE(controller->bannerViewRec->is_visible());
  run(world, 1.1);
  EXPECT_TRUE(controller->bannerViewRec->is_visible());
  trigger.object().set_active(false);
  EXPECT_FALSE(controller->bannerViewRec->is_visible()) << "hidden at once";
}

// Covers both paths that could reach for a controller, the enabling with its later request and the
// disabling that would hide the banner, and expects neither network to show anything.
TEST_F(AdWorld, ATriggerWithoutAnyControllerDoesNothing) {
  open({wb::RunningPlatform::android, true, false});
  auto& trigger = add_panel<AdsshowInst>(world, true, true);
  trigger.object().set_active(true);
  run(world, 2.5);
  trigger.object().set_active(false);
  world.frame(kDt);
  EXPECT_THAT(admob_shown(), ElementsAre());
  EXPECT_THAT(vexa_shown(), ElementsAre());
}

TEST_F(AdWorld, TheLoadingOverlayRemovesItselfAfterTheControllersWaitOfRunningTime) {
  open();
  // Set before the request, so that the overlay's life can be timed against a known second.
  controller->delay_in_ADs = 1.0f;
  controller->AdloadingScreen = std::make_shared<wb::CodeTemplate>([](wb::World& w) {
    wb::Object& o = w.create_object("Loading");
    o.add<Loadingadsoff>();
    return &o;
  });
  settle();
  // At scale 0 the world's running time stands still while frames go on, so these 3 seconds add
  // nothing to the overlay's wait. Afterwards 0.9 seconds fall short of the 1 second delay, and
  // 0.2 more carry it past, to 1.1.
  world.time().set_scale(0.0f);
  controller->ShowInterstitialAd_GoogleAdPriority();
  run(world, 3.0);
  EXPECT_EQ(count_named(world, "Loading"), 1) << "a paused game keeps it";
  world.time().set_scale(1.0f);
  run(world, 0.9);
  EXPECT_EQ(count_named(world, "Loading"), 1);
  run(world, 0.2);
  EXPECT_EQ(count_named(world, "Loading"), 0);
  EXPECT_FALSE(controller->ob) << "the next request makes a new one";
}

}  // namespace
}  // namespace game::test
