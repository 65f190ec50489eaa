// Showing full-screen ads: the network order of each routine and its fallbacks, the
// internet test, the overlays and the low-memory rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdk/admob/ads.hpp"
#include "tests/game/ads/ad_world.hpp"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

// Which networks can serve in a case. The two kinds of absence differ: AdMob is present but its
// loads do not fill, whereas the Vexa adapters are left off the controller's object altogether.
enum class Have { both, vexa_only, admob_only, neither };

// One row: the operation to call, what is available, and the expected outcome. A null overlay
// skips the overlay check; it does not claim that nothing is up.
struct OrderCase {
  const char* request;  // the controller's operation
  Have have;
  Strings admob;  // what each network showed
  Strings vexa;
  const char* overlay;  // the notice or overlay left up, if any besides the loading one
  int coins;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// output, where it would otherwise print raw bytes. The availability appears as its number, so
// vexa_only prints as 1.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.request << " with " << static_cast<int>(c.have);
}

class ShowOrder : public AdWorld, public ::testing::WithParamInterface<OrderCase> {};

// The checks at 1.9 s and 2.2 s (1.9 + 0.3) bracket the wait: nothing may be shown before it ends,
// and the outcome must be complete shortly after. Reading the shown lists empties them, so the
// second check sees only what came in between.
TEST_P(ShowOrder, TheFirstNetworkWithAnAdShowsItAfterTheWait) {
  const OrderCase& c = GetParam();
  const bool admob_fills = c.have == Have::both || c.have == Have::admob_only;
  const bool vexa_present = c.have == Have::both || c.have == Have::vexa_only;
  open({wb::RunningPlatform::android, vexa_present, true});
  // The fill rate is set before the first frame because the controller starts its loads there; a
  // later change would miss them.
  admob->settings().fill = admob_fills ? 1.0 : 0.0;
  settle();
  // The operation is looked up by its name in the type's table, so one test body can serve all the
  // request routines.
  controller->type().find_operation(c.request)->call(*controller, 0);
  run(world, 1.9);
  EXPECT_THAT(admob_shown(), ElementsAre()) << "nothing before the wait";
  EXPECT_THAT(vexa_shown(), ElementsAre());
  run(world, 0.3);
  EXPECT_EQ(admob_shown(), c.admob);
  EXPECT_EQ(vexa_shown(), c.vexa);
  if (c.overlay) {
    EXPECT_EQ(count_named(world, c.overlay), 1);
  }
  EXPECT_EQ(coins(), c.coins);
}

// A watched AdMob rewarded video gives 0 coins here because nothing is bound to its earned-reward
// list, while Vexa's pays 50 by itself. The rewarded interstitial pays 10 through AdMob. When only
// Vexa is there, it falls back to a plain interstitial, which pays nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowOrder,
    ::testing::Values(
        OrderCase{"ShowInterstitialAd_GoogleAdPriority",
                  Have::both,
                  {"interstitial closed"},
                  {},
                  "Loading",
                  0},
        OrderCase{"ShowInterstitialAd_GoogleAdPriority",
                  Have::vexa_only,
                  {},
                  {"interstitial closed"},
                  nullptr,
                  0},
        OrderCase{"ShowInterstitialAd_GoogleAdPriority", Have::neither, {}, {}, "Loading", 0},
        OrderCase{"ShowInterstitialAd_VexaAdPriority",
                  Have::both,
                  {},
                  {"interstitial closed"},
                  nullptr,
                  0},
        OrderCase{"ShowInterstitialAd_VexaAdPriority",
                  Have::admob_only,
                  {"interstitial closed"},
                  {},
                  nullptr,
                  0},
        OrderCase{"ShowInterstitialAd_VexaAdPriority", Have::neither, {}, {}, nullptr, 0},
        OrderCase{
            "ShowRewardedAd_GoogleAdPriority", Have::both, {"rewarded watched"}, {}, nullptr, 0},
        OrderCase{"ShowRewardedAd_GoogleAdPriority",
                  Have::vexa_only,
                  {},
                  {"rewarded watched"},
                  "RewardGiven",
                  50},
        OrderCase{"ShowRewardedAd_GoogleAdPriority", Have::neither, {}, {}, "NoVideo", 0},
        OrderCase{"ShowRewardedAd_VexaAdPriority",
                  Have::both,
                  {},
                  {"rewarded watched"},
                  "RewardGiven",
                  50},
        OrderCase{"ShowRewardedAd_VexaAdPriority",
                  Have::admob_only,
                  {"rewarded watched"},
                  {},
                  nullptr,
                  0},
        OrderCase{"ShowRewardedAd_VexaAdPriority", Have::neither, {}, {}, "NoVideo", 0},
        OrderCase{"ShowRewardedInterstitialAd",
                  Have::both,
                  {"rewarded interstitial watched"},
                  {},
                  "RewardGiven",
                  10},
        OrderCase{"ShowRewardedInterstitialAd",
                  Have::vexa_only,
                  {},
                  {"interstitial closed"},
                  "RewardInt",
                  0},
        OrderCase{"ShowRewardedInterstitialAd", Have::neither, {}, {}, "RewardInt", 0}));

// In the Vexa-first routine the choice rests on the adapter being there, not on a loaded ad. With
// nothing filled the show fails with a logged error and the request ends, even though AdMob has an
// interstitial loaded.
TEST_F(AdWorld, WithVexaFirstAPresentAdapterIsUsedEvenWithNothingLoaded) {
  open();
  vexa->settings().fill = 0.0;
  settle();
  controller->ShowInterstitialAd_VexaAdPriority();
  run(world, 2.2);
  EXPECT_THAT(vexa_shown(), ElementsAre());
  EXPECT_THAT(admob_shown(), ElementsAre()) << "the AdMob network is not tried afterwards";
  EXPECT_TRUE(log.contains(
      "Error showing Ad Unit Interstitial_Android: NOT_READY - Placement Interstitial_Android "
      "is not ready."));
}

// Reachability is tested when the request is made, so an offline request starts no wait and puts
// up no loading overlay. Only the two rewarded requests tell the player, and the second reuses the
// notice of the first.
TEST_F(AdWorld, WithoutInternetInterstitialsDoNothingAndRewardedOnesPutUpOneNotice) {
  open();
  settle();
  services->override_reachability(wb::Reachability::not_reachable);
  controller->ShowInterstitialAd_GoogleAdPriority();
  controller->ShowInterstitialAd_VexaAdPriority();
  controller->ShowRewardedInterstitialAd();
  controller->showIntertisial_AD_Google_for_ram();
  EXPECT_EQ(count_named(world, "Loading"), 0);
  EXPECT_EQ(count_named(world, "RewardInt"), 0);
  EXPECT_EQ(count_named(world, "NoInternet"), 0);
  controller->ShowRewardedAd_GoogleAdPriority();
  controller->ShowRewardedAd_VexaAdPriority();
  EXPECT_EQ(count_named(world, "NoInternet"), 1) << "one notice while it exists";
  EXPECT_EQ(world.running_routines(*controller), 0);
  run(world, 2.5);
  EXPECT_THAT(admob_shown(), ElementsAre());
  EXPECT_THAT(vexa_shown(), ElementsAre());

  // Carrier data counts as reachable.
  services->override_reachability(wb::Reachability::carrier_data);
  controller->ShowInterstitialAd_GoogleAdPriority();
  run(world, 2.1);
  EXPECT_THAT(admob_shown(), ElementsAre("interstitial closed"));
}

// The network is picked when a wait ends, not when the request is made. The first request ends at
// about 2.0 s and uses up the AdMob video; the second, made at 0.5 s, ends at about 2.5 s, finds
// that video spent and goes to Vexa.
TEST_F(AdWorld, TwoQuickRequestsMakeOneOverlayAndTwoShowAttempts) {
  open();
  settle();
  controller->ShowRewardedAd_GoogleAdPriority();
  run(world, 0.5);
  controller->ShowRewardedAd_GoogleAdPriority();
  EXPECT_EQ(count_named(world, "Loading"), 1);
  EXPECT_EQ(world.running_routines(*controller), 2);
  run(world, 2.0);
  EXPECT_THAT(admob_shown(), ElementsAre("rewarded watched")) << "the first shows AdMob's";
  EXPECT_THAT(vexa_shown(), ElementsAre("rewarded watched")) << "the second Vexa's";
}

// The wait counts scaled time, so 5 s at scale 0 bring it no nearer to its end. After the scale
// returns to 1 the whole wait still has to pass, which is why another 2.1 s are run.
TEST_F(AdWorld, ARequestDuringAPauseIsDecidedOnlyOnceTimeRunsAgain) {
  open();
  settle();
  world.time().set_scale(0.0f);
  controller->ShowInterstitialAd_GoogleAdPriority();
  run(world, 5.0);
  EXPECT_THAT(admob_shown(), ElementsAre());
  world.time().set_scale(1.0f);
  run(world, 2.1);
  EXPECT_THAT(admob_shown(), ElementsAre("interstitial closed"));
}

struct MemoryCase {
  int megabytes;
  const char* overlay;
  Strings admob;
  int coins;
};

class LowMemory : public AdWorld, public ::testing::WithParamInterface<MemoryCase> {};

// The overlay is checked straight after the call because it goes up with the request, before the
// wait, and already shows which branch was taken.
TEST_P(LowMemory, PicksTheInterstitialBelow2000MegabytesAndTheRewardedOneFrom2000) {
  open();
  // This replaces the 4096 MB that open() sets, which would otherwise put both cases on the same
  // side of the limit.
  services->override_memory_mb(GetParam().megabytes);
  settle();
  controller->showIntertisial_AD_Google_for_ram();
  EXPECT_EQ(count_named(world, GetParam().overlay), 1);
  run(world, 2.2);
  EXPECT_EQ(admob_shown(), GetParam().admob);
  EXPECT_EQ(coins(), GetParam().coins);
}

// The two rows sit on either side of the limit: 1999 gives the plain interstitial and no coins,
// while 2000 itself already belongs to the rewarded one and gives 10.
INSTANTIATE_TEST_SUITE_P(
    Table, LowMemory,
    ::testing::Values(MemoryCase{1999, "Loading", {"interstitial closed"}, 0},
                      MemoryCase{2000, "RewardInt", {"rewarded interstitial watched"}, 10}));

// The show starts the next load, and the dismissal that follows clears the handle. Two frames past
// the 2 s wait the handle is therefore null, and after one more second the new load has reported
// and filled it with a different ad object.
TEST_F(AdWorld, TheRewardedInterstitialReloadsAtItsShowAndIsNoneAfterItsDismissal) {
  open();
  settle();
  auto first = controller->rewardedInterstitialAd;
  ASSERT_NE(first, nullptr);
  controller->ShowRewardedInterstitialAd();
  run(world, 2.0 + 2 * kDt);
  EXPECT_EQ(controller->rewardedInterstitialAd, nullptr) << "cleared at its dismissal";
  run(world, 1.0);
  ASSERT_NE(controller->rewardedInterstitialAd, nullptr) << "the loads it started completed";
  EXPECT_NE(controller->rewardedInterstitialAd, first);
  EXPECT_TRUE(controller->rewardedInterstitialAd->is_loaded());
  EXPECT_EQ(coins(), 10);
}

}  // namespace
}  // namespace game::test
