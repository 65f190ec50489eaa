// The AdMob network reports on a thread of its own; the controller delivers every event
// list, reward and field change on the game thread, in the order the network reported.
// The tsan preset runs these with ThreadSanitizer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sdk/admob/ads.hpp"
#include "tests/game/ads/ad_world.hpp"

namespace game::test {
namespace {

wb::EventTarget hit(Recorder& recorder) {
  return {&recorder, Recorder::static_type().find_operation("hit"), 0};
}

TEST_F(AdWorld, EventListsRunOnTheGameThreadInTheOrderReported) {
  open();
  wb::Object& target = world.create_object("Target");
  auto& loaded = target.add<Recorder>();
  wb::Object& target2 = world.create_object("Target2");
  auto& opened = target2.add<Recorder>();
  wb::Object& target3 = world.create_object("Target3");
  auto& closed = target3.add<Recorder>();
  world.awaken(target);
  world.awaken(target2);
  world.awaken(target3);
  controller->OnAdLoadedEvent.entries.push_back(hit(loaded));
  controller->OnAdOpeningEvent.entries.push_back(hit(opened));
  controller->OnAdClosedEvent.entries.push_back(hit(closed));
  settle();
  EXPECT_EQ(loaded.hits, 4) << "interstitial, rewarded and the two banners";
  controller->ShowInterstitialAd_GoogleAdPriority();
  run(world, 2.1);
  EXPECT_EQ(opened.hits, 1);
  EXPECT_EQ(closed.hits, 1);
  for (const Recorder* r : {&loaded, &opened, &closed}) {
    for (std::thread::id id : r->threads) {
      EXPECT_EQ(id, std::this_thread::get_id());
    }
  }
}

// Counts, on the game thread, what each list received, and in which order. Its
// after-frame hook reads the record while the network's thread may still be reporting
// the ads that the frame's wait routines showed.
class Sequence : public wb::Component {
  WB_TYPE(Sequence)
 public:
  void opening() { seen.push_back('o'); }
  void earned() { seen.push_back('e'); }
  void closed() { seen.push_back('c'); }
  void on_after_frame() override { longest = std::max(longest, seen.size()); }
  std::string seen;
  std::size_t longest = 0;
};

const wb::TypeInfo& Sequence::static_type() {
  static const wb::TypeInfo info = wb::describe<Sequence>("Sequence")
                                       .op("opening", &Sequence::opening)
                                       .op("earned", &Sequence::earned)
                                       .op("closed", &Sequence::closed)
                                       .build();
  return info;
}

TEST_F(AdWorld, TheNetworkThreadReportsDuringFramesWithoutRacingThem) {
  // Loads, shows and their events while frames run: every report lands on the game thread
  // in order, and ThreadSanitizer (the tsan preset) sees no race.
  open();
  admob->settings().latency = 0.0;
  wb::Object& object = world.create_object("Sequence");
  auto& sequence = object.add<Sequence>();
  world.awaken(object);
  const auto& type = Sequence::static_type();
  controller->OnAdOpeningEvent.entries.push_back({&sequence, type.find_operation("opening"), 0});
  controller->OnUserEarnedRewardEvent.entries.push_back(
      {&sequence, type.find_operation("earned"), 0});
  controller->OnUserEarnedRewardEvent.entries.push_back(
      {controller, GoogleAdMobController::static_type().find_operation("OnRewardVideoCompleted"),
       0});
  controller->OnAdClosedEvent.entries.push_back({&sequence, type.find_operation("closed"), 0});
  controller->OnAdClosedEvent.entries.push_back(
      {controller, GoogleAdMobController::static_type().find_operation("RequestAndLoadRewardedAd"),
       0});
  controller->delay_in_ADs = 0.0f;
  settle();
  constexpr int kViews = 40;
  for (int i = 0; i < kViews; ++i) {
    controller->ShowRewardedAd_GoogleAdPriority();
    for (int f = 0; f < 4; ++f) {
      world.frame(kDt);
    }
  }
  std::string expected;
  for (int i = 0; i < kViews; ++i) {
    expected += "oec";
  }
  EXPECT_EQ(sequence.seen, expected);
  EXPECT_EQ(coins(), 50 * kViews) << "exactly once per completed view";
}

}  // namespace
}  // namespace game::test
