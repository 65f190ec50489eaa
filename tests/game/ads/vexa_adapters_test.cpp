// The Vexa adapters: the game id and placements by platform and test flag, their exact log
// lines, the reward of a completed rewarded video and nothing for anything else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/ads/ad_world.hpp"

namespace game::test {
namespace {

// One row of the table: `platform` and `test` are the inputs, and the other four are the values
// expected once the controller object has awakened.
struct GameIdCase {
  wb::RunningPlatform platform;
  bool test;
  std::string game_id;
  bool test_mode;
  std::string interstitial;
  std::string rewarded;
};

class VexaGameId : public AdWorld, public ::testing::WithParamInterface<GameIdCase> {};

TEST_P(VexaGameId, ComesFromTheControllerByPlatformAndTestFlag) {
  const GameIdCase& c = GetParam();
  open({c.platform, true, false});
  wb::Object& object = world.create_object("AdController");
  auto& own = object.add<GoogleAdMobController>();
  own.Test = c.test;
  own.Andriod_VexaAD_ID = "1112223";
  own.IOS_VexaAD_ID = "4445556";
  auto& init = object.add<VexaADSInitilization>();
  // A value neither the controller nor the test id supplies, so the last row of the table can show
  // that an unmatched platform leaves the field as the scene set it.
  init._gameId = "scene-value";
  auto& interstitial = object.add<VexaIntertisial>();
  auto& rewarded = object.add<VexaRewarded>();
  // Awakening comes after the controller's fields are filled, and the checks follow without a
  // frame, so the id and both unit names must be settled during the awakening itself.
  world.awaken(object);
  EXPECT_EQ(init._gameId, c.game_id);
  EXPECT_EQ(vexa->game_id(), c.game_id);
  EXPECT_EQ(vexa->test_mode(), c.test_mode);
  EXPECT_EQ(interstitial._adUnitId, c.interstitial);
  EXPECT_EQ(rewarded._adUnitId, c.rewarded);
}

// With the test flag on, Android and iOS both use "5318462" instead of their own ids. The editor
// row gets that id with the flag off, yet its test mode stays false, so the mode follows the flag
// and not the id. The `other` row keeps the scene's id and gets empty unit names.
INSTANTIATE_TEST_SUITE_P(
    Table, VexaGameId,
    ::testing::Values(GameIdCase{wb::RunningPlatform::android, true, "5318462", true,
                                 "Interstitial_Android", "Rewarded_Android"},
                      GameIdCase{wb::RunningPlatform::android, false, "1112223", false,
                                 "Interstitial_Android", "Rewarded_Android"},
                      GameIdCase{wb::RunningPlatform::ios, true, "5318462", true,
                                 "Interstitial_iOS", "Rewarded_iOS"},
                      GameIdCase{wb::RunningPlatform::ios, false, "4445556", false,
                                 "Interstitial_iOS", "Rewarded_iOS"},
                      GameIdCase{wb::RunningPlatform::windows_editor, false, "5318462", false,
                                 "Interstitial_Android", "Rewarded_Android"},
                      GameIdCase{wb::RunningPlatform::other, true, "scene-value", true, "", ""}));

TEST_F(AdWorld, InitialisationLoadsTheRewardedVideoFirstAndLogsEachStep) {
  open();
  settle();
  std::vector<std::string> texts;
  for (const wb::LogLine& line : log.lines()) {
    texts.push_back(line.text);
  }
  // The superset match ignores order and tolerates further lines, so the order is checked
  // separately below.
  EXPECT_THAT(texts, ::testing::IsSupersetOf(
                         {"Vexa Ads initialization complete.", "Loading Ad: Rewarded_Android",
                          "Loading Ad: Interstitial_Android", "Ad Loaded: Rewarded_Android"}));
  // Gives the index of the first match, or the size of the list for a text that was not logged,
  // which would then compare as coming last.
  auto at = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  EXPECT_LT(at("Vexa Ads initialization complete."), at("Loading Ad: Rewarded_Android"));
  EXPECT_LT(at("Loading Ad: Rewarded_Android"), at("Loading Ad: Interstitial_Android"));
  EXPECT_TRUE(vexa->is_loaded("Rewarded_Android"));
  EXPECT_TRUE(vexa->is_loaded("Interstitial_Android"));
}

TEST_F(AdWorld, FailuresAreLoggedWithEachAdaptersOwnWording) {
  open();
  // Set before settle(), so that the loads made while settling are the ones that fail.
  vexa->settings().fail_load = true;
  settle();
  EXPECT_TRUE(log.contains(
      "Error loading Ad Unit: Interstitial_Android - INTERNAL_ERROR - The ad could not be loaded "
      "(simulated)."));
  EXPECT_TRUE(log.contains(
      "Error loading Ad Unit Rewarded_Android: INTERNAL_ERROR - The ad could not be loaded "
      "(simulated)."));
  // The load has failed, so this show has nothing ready; its error is looked for after one more
  // frame.
  world.find<VexaRewarded>()->ShowAd();
  world.frame(kDt);
  EXPECT_TRUE(log.contains(
      "Error showing Ad Unit Rewarded_Android: NOT_READY - Placement Rewarded_Android is not "
      "ready."));
}

TEST_F(AdWorld, AFailedInitialisationIsLoggedAndLeavesBothPlacementsUnloaded) {
  open({wb::RunningPlatform::android, false, true});
  // Has to be set before the object below awakens, so that its initialisation meets the failure.
  vexa->settings().fail_init = true;
  wb::Object& object = world.create_object("AdController2");
  object.add<VexaADSInitilization>()._gameId = "5318462";
  object.add<VexaIntertisial>();
  world.awaken(object);
  settle();
  EXPECT_TRUE(log.contains(
      "Vexa Ads Initialization Failed: INTERNAL_ERROR - Initialization failed (simulated)."));
  // No load is even attempted after a failed initialisation.
  EXPECT_FALSE(log.contains("Loading Ad: Interstitial_Android"));
  world.find<VexaIntertisial>()->ShowAd();
  world.frame(kDt);
  // The adapter announces the show even though the network then refuses it, so both lines appear.
  EXPECT_TRUE(log.contains("Showing Ad: Interstitial_Android"));
  EXPECT_TRUE(log.contains(
      "Error showing Ad Unit Interstitial_Android: NOT_INITIALIZED - The network is not "
      "initialized."));
}

TEST_F(AdWorld, ACompletedRewardedVideoPaysFiftyOnceAndASkippedOneNothing) {
  open();
  settle();
  auto* rewarded = world.find<VexaRewarded>();
  rewarded->ShowAd();
  run(world, 0.1);
  EXPECT_EQ(coins(), 50);
  EXPECT_EQ(log.count("Vexa Ads Rewarded Ad Completed"), 1);
  run(world, 1.0);
  EXPECT_EQ(coins(), 50) << "the reload at the show's start pays nothing";

  vexa->settings().viewer = wb::ViewerChoice::skip;
  rewarded->ShowAd();
  run(world, 1.0);
  EXPECT_EQ(coins(), 50);
  // The second show did take place, so the unchanged 50 coins come from the skip and not from an
  // ad that failed to open.
  EXPECT_THAT(vexa_shown(), ::testing::ElementsAre("rewarded watched", "rewarded skipped"));
}

TEST_F(AdWorld, ACompletionForAnotherPlacementPaysAndReloadsNothing) {
  open();
  settle();
  auto* rewarded = world.find<VexaRewarded>();
  // Empties the log of the start-up lines, so that the final check sees only what the two calls
  // below cause.
  log.take();
  // Each call breaks one condition: this one has the right state for the wrong placement, the next
  // the right placement with the wrong state.
  rewarded->on_show_complete("Rewarded_iOS", wb::vexa::CompletionState::completed);
  rewarded->on_show_complete("Rewarded_Android", wb::vexa::CompletionState::unknown);
  run(world, 1.0);
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AdWorld, TheInterstitialLoadsAgainAfterEveryCompletion) {
  open();
  settle();
  auto* interstitial = world.find<VexaIntertisial>();
  interstitial->ShowAd();
  // Checked before any frame runs: showing uses up the loaded ad at once.
  EXPECT_FALSE(vexa->is_loaded("Interstitial_Android"));
  run(world, 1.0);
  EXPECT_TRUE(vexa->is_loaded("Interstitial_Android"));
  // One load from the initialisation and one after the completed show.
  EXPECT_EQ(log.count("Loading Ad: Interstitial_Android"), 2);
  EXPECT_EQ(log.count("Showing Ad: Interstitial_Android"), 1);
}

}  // namespace
}  // namespace game::test
