// The ad controller's start-up, ad-unit ids, instance and copies, overlays, rewards and
// banners.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdk/ad_settings.hpp"
#include "engine/sdk/admob/ads.hpp"
#include "engine/sdk/admob/banner_view.hpp"
#include "tests/game/ads/ad_world.hpp"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using wb::admob::AdKind;
using wb::admob::AdPosition;
using wb::admob::AdSize;

// The first frame configures the network and creates the interstitial and rewarded ad objects, but
// their loads have not reported yet. The checks before settle() therefore pin the half-started
// state, and the ones after it pin the finished one.
TEST_F(AdWorld, StartUpConfiguresTheNetworkAndLoadsAllThreeFullScreenAds) {
  open();
  world.frame(kDt);
  EXPECT_TRUE(admob->pause_app_on_background());
  EXPECT_EQ(admob->request_configuration().child_directed_treatment, -1);
  // This has to be an ASSERT: the next lines index elements 0 and 1, which would read past the end
  // of a shorter list.
  ASSERT_EQ(admob->request_configuration().test_device_ids.size(), 2u);
  EXPECT_EQ(admob->request_configuration().test_device_ids[0], "SIMULATOR");
  EXPECT_THAT(admob->request_configuration().test_device_ids[1],
              ::testing::MatchesRegex("[0-9A-F]{32}"));
  ASSERT_TRUE(controller->interstitialAd && controller->rewardedAd);
  EXPECT_FALSE(controller->interstitialAd->is_loaded()) << "loads report after the latency";
  // Unlike the other two ads, whose objects exist before they are loaded, this handle stays null
  // until a load has completed. Code that uses it must test for null as well as for is_loaded().
  EXPECT_EQ(controller->rewardedInterstitialAd, nullptr);
  EXPECT_EQ(controller->bannerView, nullptr) << "banners wait for initialisation";
  settle();
  EXPECT_TRUE(controller->interstitialAd->is_loaded());
  EXPECT_TRUE(controller->rewardedAd->is_loaded());
  ASSERT_NE(controller->rewardedInterstitialAd, nullptr);
  EXPECT_TRUE(controller->rewardedInterstitialAd->is_loaded());
  EXPECT_EQ(admob->initializations(), 1);
}

// One row of the id table: the platform, the value of the controller's Test flag, the kind of ad
// asked for and the id that must come back. An empty expected string means that the platform has
// no id for that row.
struct UnitCase {
  wb::RunningPlatform platform;
  bool test;
  AdKind kind;
  std::string expected;
};

class AdUnitIds : public AdWorld, public ::testing::WithParamInterface<UnitCase> {};

// No frame runs here, so the id must follow from the platform and the fields as they stand at the
// call. The four custom ids are set in each case, also when Test is true. The Android interstitial
// row with Test set must still give the built-in id and not "android-interstitial".
TEST_P(AdUnitIds, FollowThePlatformAndTheTestFlag) {
  open({GetParam().platform, true, true});
  controller->Test = GetParam().test;
  controller->Andriod_Intertisial_ID = "android-interstitial";
  controller->IOS_Rewarded_ID = "ios-rewarded";
  controller->Andriod_Banner_ID = "android-banner";
  controller->IOS_Rewarded_Int_ID = "ios-rewarded-int";
  EXPECT_EQ(controller->ad_unit_id(GetParam().kind), GetParam().expected);
}

// The rows with Test false ask just for the four ids that the test body fills in. The last two
// rows cover platforms that are neither Android nor iOS, one with the flag set and one without,
// and both expect an empty id.
INSTANTIATE_TEST_SUITE_P(
    Table, AdUnitIds,
    ::testing::Values(
        UnitCase{wb::RunningPlatform::android, true, AdKind::interstitial,
                 "ca-app-pub-3940256099942544/1033173712"},
        UnitCase{wb::RunningPlatform::android, true, AdKind::rewarded,
                 "ca-app-pub-3940256099942544/5224354917"},
        UnitCase{wb::RunningPlatform::android, true, AdKind::rewarded_interstitial,
                 "ca-app-pub-3940256099942544/5354046379"},
        UnitCase{wb::RunningPlatform::android, true, AdKind::banner,
                 "ca-app-pub-3940256099942544/6300978111"},
        UnitCase{wb::RunningPlatform::ios, true, AdKind::interstitial,
                 "ca-app-pub-3940256099942544/4411468910"},
        UnitCase{wb::RunningPlatform::ios, true, AdKind::banner,
                 "ca-app-pub-3940256099942544/2934735716"},
        UnitCase{wb::RunningPlatform::android, false, AdKind::interstitial, "android-interstitial"},
        UnitCase{wb::RunningPlatform::android, false, AdKind::banner, "android-banner"},
        UnitCase{wb::RunningPlatform::ios, false, AdKind::rewarded, "ios-rewarded"},
        UnitCase{wb::RunningPlatform::ios, false, AdKind::rewarded_interstitial,
                 "ios-rewarded-int"},
        UnitCase{wb::RunningPlatform::windows_editor, true, AdKind::interstitial, ""},
        UnitCase{wb::RunningPlatform::other, false, AdKind::rewarded, ""}));

// An empty id does not stop the controller from creating the interstitial object; its load fails,
// so the object stays unloaded. The AdMob-first request then finds nothing to show there and falls
// through to the Vexa adapter once its wait is over.
TEST_F(AdWorld, InTheEditorTheEmptyIdsFailToLoadAndTheVexaNetworkServes) {
  open({wb::RunningPlatform::windows_editor, true, true});
  settle();
  EXPECT_FALSE(controller->interstitialAd->is_loaded());
  EXPECT_EQ(controller->rewardedInterstitialAd, nullptr) << "a failed load leaves it none";
  controller->ShowInterstitialAd_GoogleAdPriority();
  run(world, 2.1);
  EXPECT_THAT(admob_shown(), ElementsAre());
  EXPECT_THAT(vexa_shown(), ElementsAre("interstitial closed"));
}

// A scene with its own copy of the controller, as the menu and the levels have.
class Scenes : public AdWorld {
 protected:
  // The world opens without a controller because each scene's build makes one. The fixture's
  // controller pointer therefore stays null in these tests, which must go through
  // GoogleAdMobController::Instance instead. The builds pass awake as false, leaving the waking to
  // the scene load.
  void SetUp() override {
    open({wb::RunningPlatform::android, true, false});
    for (int build : {0, 1}) {
      world.build_list().add({build, "Scene" + std::to_string(build), [this](wb::World&) {
                                add_controller(true, false);
                                ++copies;
                                return true;
                              }});
    }
  }
  // Counts the controllers that scene builds have made, including those that later remove
  // themselves. Without it, a scene that never built a copy would look the same as one whose copy
  // had gone.
  int copies = 0;
};

// Ownership rule under test: the first controller to wake is kept across loads, and a later one
// must go together with its whole object, adapters included, before it starts anything of its own.
TEST_F(Scenes, TheFirstControllerStaysAcrossLoadsAndALaterCopyRemovesItself) {
  world.load_scene(0);
  settle();
  GoogleAdMobController* first = GoogleAdMobController::Instance(world);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->object().kept_across_loads());
  // The ad handle and the changed delay are two marks of identity. A controller rebuilt by the
  // second scene would have a different ad object and would not have the 1.25 set here at run
  // time.
  auto interstitial = first->interstitialAd;
  first->delay_in_ADs = 1.25f;

  world.load_scene(1);
  // The copy is built by the load and goes during the following frames, so a short run is needed
  // before counting what is left.
  run(world, 0.1);
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(world.find_all<GoogleAdMobController>().size(), 1u) << "the copy has gone";
  EXPECT_EQ(world.find_all<VexaADSInitilization>().size(), 1u) << "with its adapters";
  EXPECT_EQ(GoogleAdMobController::Instance(world), first);
  EXPECT_EQ(first->interstitialAd, interstitial) << "the first keeps its ads and fields";
  EXPECT_FLOAT_EQ(first->delay_in_ADs, 1.25f);
  // This gives a copy that had wrongly started up enough time to report. Only after that does a
  // count of one initialisation prove that it started nothing.
  settle();
  EXPECT_EQ(admob->initializations(), 1) << "the copy started nothing";
  EXPECT_EQ(log.count("Vexa Ads initialization complete."), 1);

  // Back to the first scene: its copy removes itself too.
  world.load_scene(0);
  run(world, 0.1);
  EXPECT_EQ(world.find_all<GoogleAdMobController>().size(), 1u);
  EXPECT_EQ(GoogleAdMobController::Instance(world), first);
}

// The wait belongs to the controller, which survives the load, while the overlay object belongs to
// the scene that is replaced. The request is made at 0 s, the scene changes at 1.0 s, and the show
// is checked at 2.1 s (1.0 + 0.1 + 1.0), so the wait must go on and not start again.
TEST_F(Scenes, ARequestGoesOnAcrossASceneLoadWhileItsOverlayGoesWithTheOldScene) {
  world.load_scene(0);
  settle();
  GoogleAdMobController* c = GoogleAdMobController::Instance(world);
  c->ShowInterstitialAd_GoogleAdPriority();
  EXPECT_EQ(count_named(world, "Loading"), 1);
  run(world, 1.0);
  world.load_scene(1);
  run(world, 0.1);
  EXPECT_EQ(count_named(world, "Loading"), 0);
  EXPECT_FALSE(c->ob);
  run(world, 1.0);
  EXPECT_THAT(admob_shown(), ElementsAre("interstitial closed")) << "over the new scene";
}

// Instance must cope with three states: no controller yet, a stored one that has since been
// removed, and a new one added after that. The stored one must not be returned once its object is
// gone.
TEST_F(Scenes, InstanceFindsAControllerWhenTheStoredOneIsGone) {
  EXPECT_EQ(GoogleAdMobController::Instance(world), nullptr) << "none in any scene";
  world.load_scene(0);
  world.frame(kDt);
  GoogleAdMobController* first = GoogleAdMobController::Instance(world);
  ASSERT_NE(first, nullptr);
  world.remove(first->object());
  // Removal is completed by a frame, so the lookup that expects null comes after one.
  world.frame(kDt);
  EXPECT_EQ(GoogleAdMobController::Instance(world), nullptr);
  // The new controller wakes inside add_controller. With the earlier one gone it must count as the
  // world's controller and be kept across loads, not be treated as a duplicate.
  GoogleAdMobController& second = add_controller();
  EXPECT_EQ(GoogleAdMobController::Instance(world), &second);
  EXPECT_TRUE(second.object().kept_across_loads());
}

// The stored controller is one per world: another world's controller is neither found
// nor taken for a copy.
TEST_F(Scenes, EachWorldKeepsItsOwnController) {
  // A second fixture is used only for its world and its add_controller helper. The
  // using-declaration makes these protected members public, so that the test can reach them.
  struct OtherWorld : AdWorld {
    using AdWorld::add_controller, AdWorld::world;
    // ::testing::Test declares TestBody as pure virtual, so the struct could not be instantiated
    // without this empty override. GoogleTest never runs it as a test.
    void TestBody() override {}
  } other;
  world.load_scene(0);
  world.frame(kDt);
  // open() is not called on the other fixture, so its world has none of the systems that open()
  // adds. The controller is made without Vexa adapters there, as only its registration matters.
  GoogleAdMobController& theirs = other.add_controller(false);
  other.world.frame(kDt);
  EXPECT_FALSE(theirs.duplicate());
  EXPECT_EQ(GoogleAdMobController::Instance(other.world), &theirs);
  GoogleAdMobController* ours = GoogleAdMobController::Instance(world);
  ASSERT_NE(ours, nullptr);
  EXPECT_NE(ours, &theirs);
  EXPECT_FALSE(ours->duplicate());
}

// Two rewards pay 50 each, so the coins stand at 100 although the second call passes 7. The notice
// from the first is still up at the second, so no other is made. After it is removed, a third
// reward brings the coins to 150 and puts up a fresh notice.
TEST_F(AdWorld, RewardsPayTheirCoinsAndPutUpOneNoticeAtATime) {
  open();
  settle();
  controller->GivenRewardVexa();
  controller->OnRewardVideoCompleted(7);
  EXPECT_EQ(coins(), 100) << "50 each, whatever the argument";
  EXPECT_EQ(count_named(world, "RewardGiven"), 1);
  // Once the notice has gone, the next reward puts up a new one.
  world.remove(*controller->obrewardgiven.get());
  world.frame(kDt);
  controller->GivenRewardVexa();
  EXPECT_EQ(count_named(world, "RewardGiven"), 1);
  EXPECT_EQ(coins(), 150);
}

// An AdMob rewarded view pays through its earned-reward event list, so the test binds the paying
// operation there by hand. The first view gives 50. The second request finds the AdMob ad used up,
// goes to Vexa and adds 50 without that list, which makes 100.
TEST_F(AdWorld, TheAdMobEarnedRewardListBoundToTheRewardPaysFiftyOncePerView) {
  open();
  controller->OnUserEarnedRewardEvent.entries.push_back(
      {controller, GoogleAdMobController::static_type().find_operation("OnRewardVideoCompleted"),
       0});
  settle();
  controller->ShowRewardedAd_GoogleAdPriority();
  run(world, 2.1);
  EXPECT_THAT(admob_shown(), ElementsAre("rewarded watched"));
  EXPECT_EQ(coins(), 50);
  // The same ad object is not loaded again: the next request goes to the Vexa network.
  controller->ShowRewardedAd_GoogleAdPriority();
  run(world, 2.2);
  EXPECT_THAT(admob_shown(), ElementsAre());
  EXPECT_THAT(vexa_shown(), ElementsAre("rewarded watched"));
  EXPECT_EQ(coins(), 100) << "50 from the Vexa reward, nothing twice";
}

// The paying operation is bound just as for a watched video, so zero coins show that a skipped
// video does not raise the earned-reward list at all.
TEST_F(AdWorld, ASkippedAdMobRewardedVideoPaysNothing) {
  open();
  controller->OnUserEarnedRewardEvent.entries.push_back(
      {controller, GoogleAdMobController::static_type().find_operation("OnRewardVideoCompleted"),
       0});
  admob->settings().viewer = wb::ViewerChoice::skip;
  settle();
  controller->ShowRewardedAd_GoogleAdPriority();
  run(world, 2.1);
  EXPECT_THAT(admob_shown(), ElementsAre("rewarded skipped"));
  EXPECT_EQ(coins(), 0);
}

// One row of banner settings: the type and the two positions to set on the controller, then the
// expected size of the standard banner and the expected place of each banner. The rectangle's size
// is not in the row because it does not depend on the type.
struct BannerCase {
  GoogleAdMobController::BannerAdType type;
  GoogleAdMobController::BannerAdPosition position;
  GoogleAdMobController::BannerAdPositionRec rec_position;
  AdSize size;
  wb::BannerPlace place;
  wb::BannerPlace rec_place;
};

class Banners : public AdWorld, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banners, SizeAndPositionGoByName) {
  open();
  // The banners are made only after initialisation, so fields set between open() and settle()
  // still take effect. Setting them after settle() would be too late for the views made there.
  controller->BannerType = GetParam().type;
  controller->BannerPosition = GetParam().position;
  controller->BannerPositionRec = GetParam().rec_position;
  settle();
  ASSERT_TRUE(controller->bannerView && controller->bannerViewRec);
  EXPECT_EQ(controller->bannerView->size(), GetParam().size);
  EXPECT_EQ(controller->bannerViewRec->size(), AdSize::medium_rectangle()) << "whatever the type";
  auto* surface = world.system<wb::AdSurface>();
  // Two entries are required before the code below steps to the second one. It takes the first
  // entry as the standard banner and the next as the rectangle, so it relies on the surface
  // listing them in that order.
  ASSERT_EQ(surface->banners().size(), 2u);
  const auto& standard = surface->banners().begin()->second;
  const auto& rect = std::next(surface->banners().begin())->second;
  EXPECT_EQ(standard.area.place, GetParam().place);
  EXPECT_EQ(rect.area.place, GetParam().rec_place);
  EXPECT_EQ(rect.area.size, wb::Vec2(300, 250));
  EXPECT_TRUE(standard.visible) << "a loaded standard banner is on screen";
  EXPECT_FALSE(rect.visible) << "the rectangle banner is hidden after its request";
}

using T = GoogleAdMobController::BannerAdType;
using P = GoogleAdMobController::BannerAdPosition;
using R = GoogleAdMobController::BannerAdPositionRec;
using wb::BannerPlace;
// The seven rows use each named position except Custom once for the standard banner and once for
// the rectangle. Within a row the two positions differ, for example Top with TopRight, so reading
// one field in place of the other would fail.
INSTANTIATE_TEST_SUITE_P(
    Table, Banners,
    ::testing::Values(BannerCase{T::Leaderboard, P::BottomLeft, R::Center, AdSize::leaderboard(),
                                 BannerPlace::bottom_left, BannerPlace::center},
                      BannerCase{T::Banner,
                                 P::Top,
                                 R::TopRight,
                                 {320, 50, false},
                                 BannerPlace::top,
                                 BannerPlace::top_right},
                      BannerCase{T::SmartBanner, P::Bottom, R::TopLeft, AdSize::smart_banner(),
                                 BannerPlace::bottom, BannerPlace::top_left},
                      BannerCase{T::IABBanner,
                                 P::Center,
                                 R::BottomRight,
                                 {468, 60, false},
                                 BannerPlace::center,
                                 BannerPlace::bottom_right},
                      BannerCase{T::MediumRectangle,
                                 P::TopRight,
                                 R::BottomLeft,
                                 {300, 250, false},
                                 BannerPlace::top_right,
                                 BannerPlace::bottom_left},
                      BannerCase{T::Banner,
                                 P::BottomRight,
                                 R::Bottom,
                                 {320, 50, false},
                                 BannerPlace::bottom_right,
                                 BannerPlace::bottom},
                      BannerCase{T::Banner,
                                 P::TopLeft,
                                 R::Top,
                                 {320, 50, false},
                                 BannerPlace::top_left,
                                 BannerPlace::top}));

// Custom has no banner place, so both handles stay null even after initialisation. The banner
// operations must accept that null handle, and ShowRecBanner must not start a wait for a view that
// does not exist.
TEST_F(AdWorld, ACustomPositionMakesNoBannerAndItsOperationsDoNothing) {
  open();
  controller->BannerPosition = GoogleAdMobController::BannerAdPosition::Custom;
  controller->BannerPositionRec = GoogleAdMobController::BannerAdPositionRec::Custom;
  settle();
  EXPECT_EQ(controller->bannerView, nullptr);
  EXPECT_EQ(controller->bannerViewRec, nullptr);
  controller->ShowBanner();
  controller->HideBannerAd();
  controller->DestroyBannerAd();
  controller->ShowRecBanner();
  EXPECT_EQ(world.running_routines(*controller), 0);
}

// Each accepted call starts its own wait, so two calls leave two routines running. The shows are
// asked for at 0 s, the hide comes at 1.0 s and takes effect at once, and by 2.1 s the view is
// visible again because a hide does not stop a pending show.
TEST_F(AdWorld, TheRectangleBannerShowsAfterTheWaitEvenWhenHiddenMeanwhile) {
  open();
  controller->ShowRecBanner();
  EXPECT_EQ(world.running_routines(*controller), 0) << "before initialisation: nothing";
  settle();
  controller->ShowRecBanner();
  controller->ShowRecBanner();
  EXPECT_EQ(world.running_routines(*controller), 2);
  run(world, 1.0);
  controller->HideRecBannerAd();
  EXPECT_FALSE(controller->bannerViewRec->is_visible());
  run(world, 1.1);
  EXPECT_TRUE(controller->bannerViewRec->is_visible()) << "the hide did not cancel the show";
}

// Destroying a banner takes it off the surface but leaves the controller's handle non-null, so
// later operations still reach a destroyed view. Show, hide and a second destroy must then leave
// the screen empty.
TEST_F(AdWorld, DestroyedBannersAndAdsAreHarmless) {
  open();
  settle();
  controller->DestroyRecBannerAd();
  controller->DestroyBannerAd();
  EXPECT_TRUE(controller->bannerViewRec->is_destroyed());
  EXPECT_TRUE(world.system<wb::AdSurface>()->banners().empty()) << "off the screen";
  controller->ShowRecBanner();
  // The run outlasts the wait of ShowRecBanner, so the check also covers a delayed show that might
  // arrive after the destroy.
  run(world, 2.1);
  controller->HideRecBannerAd();
  controller->DestroyRecBannerAd();
  controller->ShowBanner();
  EXPECT_FALSE(controller->bannerViewRec->is_visible());
  EXPECT_TRUE(world.system<wb::AdSurface>()->banners().empty());

  // A destroyed interstitial counts as not loaded: the Vexa network serves instead.
  controller->DestroyInterstitialAd();
  EXPECT_FALSE(controller->interstitialAd->is_loaded());
  controller->ShowInterstitialAd_GoogleAdPriority();
  run(world, 2.1);
  EXPECT_THAT(admob_shown(), ElementsAre());
  EXPECT_THAT(vexa_shown(), ElementsAre("interstitial closed"));
}

// The runner reads each handle with `get` and lists the banner views with `ads banners`.
TEST_F(AdWorld, TheRunnerReadsEveryHandleAndEveryBannerView) {
  // Reads a handle as text through the controller's field table. GoogleTest's ASSERT macros return
  // void and cannot be used in a lambda that returns a string, so null is handled by hand. A
  // missing field or a value that is not text gives "?", which cannot be confused with "none" for
  // an empty handle.
  auto read = [this](const char* field) {
    const wb::FieldInfo* info = controller->type().find_field(field);
    EXPECT_NE(info, nullptr) << field;
    EXPECT_TRUE(info && info->read_only) << field;
    const wb::Value value = info ? info->get(*controller) : wb::Value();
    return value.as<std::string>() ? *value.as<std::string>() : std::string("?");
  };
  auto banners = [this] {
    std::vector<std::string> printed;
    std::string reason;
    EXPECT_TRUE(wb::run_ad_command(world, {"banners"}, printed, reason)) << reason;
    return printed;
  };
  open();
  // No frame has run since open(), so none of the five handles has been filled yet.
  for (const char* field :
       {"bannerView", "bannerViewRec", "interstitialAd", "rewardedAd", "rewardedInterstitialAd"}) {
    EXPECT_EQ(read(field), "none") << field;
  }
  EXPECT_THAT(banners(), ElementsAre());
  world.frame(kDt);
  EXPECT_EQ(read("interstitialAd"), "interstitial ca-app-pub-3940256099942544/1033173712 unloaded");
  settle();
  EXPECT_EQ(read("interstitialAd"), "interstitial ca-app-pub-3940256099942544/1033173712 loaded");
  EXPECT_EQ(read("rewardedAd"), "rewarded ca-app-pub-3940256099942544/5224354917 loaded");
  EXPECT_EQ(read("rewardedInterstitialAd"),
            "rewarded_interstitial ca-app-pub-3940256099942544/5354046379 loaded");
  // The scene's banners: the standard one at the top, the rectangle hidden at the top too.
  EXPECT_EQ(read("bannerView"),
            "banner ca-app-pub-3940256099942544/6300978111 loaded 320x50 top shown");
  EXPECT_EQ(read("bannerViewRec"),
            "banner ca-app-pub-3940256099942544/6300978111 loaded 300x250 top hidden");
  EXPECT_THAT(banners(),
              ElementsAre("ads banner = 320x50 top shown", "ads banner = 300x250 top hidden"));

  // Both requests start their waits in the same frame, so a single run of 2.1 s covers the
  // rectangle's show and the interstitial's.
  controller->ShowRecBanner();
  controller->ShowInterstitialAd_GoogleAdPriority();
  run(world, 2.1);
  EXPECT_EQ(read("bannerViewRec"),
            "banner ca-app-pub-3940256099942544/6300978111 loaded 300x250 top shown");
  EXPECT_EQ(read("interstitialAd"), "interstitial ca-app-pub-3940256099942544/1033173712 unloaded")
      << "an ad shows once";
  // The two views of the state differ after a destroy: the handle still prints its id, size and
  // place with "destroyed", while the banner command no longer lists it.
  controller->DestroyBannerAd();
  EXPECT_EQ(read("bannerView"),
            "banner ca-app-pub-3940256099942544/6300978111 destroyed 320x50 top hidden");
  EXPECT_THAT(banners(), ElementsAre("ads banner = 300x250 top shown"));
}

}  // namespace
}  // namespace game::test
