// The simulated AdMob network: what fills and what fails, the report thread, shown ads and
// their events, destroyed ads and banners.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/sdk/admob/ads.hpp"
#include "engine/sdk/admob/banner_view.hpp"
#include "engine/sdk/admob/network.hpp"

namespace wb::admob {
namespace {

// Steps a world in fixed 1/60 s frames and compares the events that ad objects report with the
// expected ones. A load reports only after the network's latency, 0.5 s by default, so tests run
// 0.6 s before looking, and after a show() a single frame is enough. Handlers may run on a
// separate report thread, depending on ReportThread::kOwnThread, so what they record is locked or
// atomic, while the frames are stepped from the test's own thread.
constexpr double kDt = 1.0 / 60.0;
// A unit belongs to one kind of ad: loading a rewarded unit as an interstitial fails with
// invalid_request, so each test needs the constant that matches its ad.
const std::string kInterstitial = "ca-app-pub-3940256099942544/1033173712";
const std::string kRewarded = "ca-app-pub-3940256099942544/5224354917";
const std::string kRewardedInterstitial = "ca-app-pub-3940256099942544/6978759866";
const std::string kBanner = "ca-app-pub-3940256099942544/2934735716";

// What the handlers heard, and on which thread. Written on the report thread, read by the
// test after the frame that waited for the reports.
struct Heard {
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  // Both lists grow under one lock, so entry i of `threads` is the thread that reported entry i of
  // `events`.
  void add(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
  }
  // Hands over the events and leaves both lists empty, so the next call returns only what came
  // later. Anyone who needs `threads` must copy it first.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    threads.clear();
    return std::exchange(events, {});
  }
};

class AdMob : public ::testing::Test {
 protected:
  // Reachability is overridden so that loads do not depend on the connection of the machine
  // running the tests. The surface is there for the banners, which register their area on it.
  AdMob() {
    services = &world.add_system(std::make_unique<PlatformServices>());
    services->override_reachability(Reachability::local_network);
    network = &world.add_system(std::make_unique<Network>(world));
    world.add_system(std::make_unique<AdSurface>());
  }
  // Turns seconds into whole frames. Adding 0.5 rounds to the nearest, so 0.6 s gives 36 frames
  // even if the division lands just under 36.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
      world.frame(kDt);
    }
  }
  // Works for any ad type with these four events. The handlers only append a word through add(),
  // which locks, so they may run on either thread.
  template <typename Ad>
  void listen(Ad& ad) {
    ad.on_loaded([this] { heard.add("loaded"); });
    ad.on_failed_to_load([this](const AdError& e) { heard.add("failed " + e.code); });
    ad.on_opening([this] { heard.add("opening"); });
    ad.on_closed([this] { heard.add("closed"); });
  }

  World world;
  PlatformServices* services = nullptr;
  Network* network = nullptr;
  Heard heard;
};

// One row of the load table: the conditions, then the single event expected from them, where a
// failure reads "failed " and its code.
struct LoadCase {
  std::string unit;
  bool online;
  double fill;
  bool fail_load;
  std::string heard;
};

class Loads : public AdMob, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Loads, ReportAfterTheLatencyOnTheReportThread) {
  const LoadCase& c = GetParam();
  services->override_reachability(c.online ? Reachability::carrier_data
                                           : Reachability::not_reachable);
  // The settings are put in place before load(), so that the request meets the row's conditions
  // from the start.
  network->settings().fill = c.fill;
  network->settings().fail_load = c.fail_load;
  InterstitialAd ad(*network, c.unit);
  listen(ad);
  ad.load(AdRequest{});
  // 0.4 s stays short of the 0.5 s latency; the 0.2 s that follow bring the total to 0.6 s and
  // past it.
  run(0.4);
  EXPECT_TRUE(heard.take().empty()) << "not before the latency";
  run(0.2);
  // Copied before take(), which clears the list.
  std::vector<std::thread::id> threads = heard.threads;
  EXPECT_THAT(heard.take(), ::testing::ElementsAre(c.heard));
  ASSERT_EQ(threads.size(), 1u);
  // Compares two truths: with a report thread of its own the ids must differ, and without one they
  // must be the same.
  EXPECT_EQ(threads[0] != std::this_thread::get_id(), ReportThread::kOwnThread);
  EXPECT_EQ(ad.is_loaded(), c.heard == "loaded");
}

// The first row succeeds, and each later row changes one condition of it, so its failure can have
// only that cause.
INSTANTIATE_TEST_SUITE_P(
    Table, Loads,
    ::testing::Values(LoadCase{kInterstitial, true, 1.0, false, "loaded"},
                      LoadCase{"", true, 1.0, false, "failed invalid_request"},
                      LoadCase{"ca-app-pub-1/2", true, 1.0, false, "failed invalid_request"},
                      LoadCase{kRewarded, true, 1.0, false, "failed invalid_request"},
                      LoadCase{kInterstitial, false, 1.0, false, "failed network_error"},
                      LoadCase{kInterstitial, true, 0.0, false, "failed no_fill"},
                      LoadCase{kInterstitial, true, 1.0, true, "failed internal_error"}));

TEST_F(AdMob, AShownAdReportsOpeningThenClosedAndIsNotLoadedAgain) {
  InterstitialAd ad(*network, kInterstitial);
  listen(ad);
  ad.load(AdRequest{});
  run(0.6);
  heard.take();
  ad.show();
  world.frame(kDt);
  EXPECT_THAT(heard.take(), ::testing::ElementsAre("opening", "closed"));
  // Showing uses the ad up; another show would need a new load.
  EXPECT_FALSE(ad.is_loaded());
  EXPECT_THAT(network->take_shown(), ::testing::ElementsAre("interstitial closed"));
}

TEST_F(AdMob, ARewardedAdEarnsOnlyWhenWatched) {
  // Each viewer choice gets a new ad, since an ad can be shown once, and the choice is set before
  // that ad is loaded and shown.
  for (ViewerChoice viewer : {ViewerChoice::watch, ViewerChoice::skip}) {
    network->settings().viewer = viewer;
    RewardedAd ad(*network, kRewarded);
    listen(ad);
    ad.on_user_earned_reward([this](const Reward&) { heard.add("earned"); });
    ad.on_failed_to_show([this] { heard.add("failed to show"); });
    ad.load(AdRequest{});
    run(0.6);
    heard.take();
    ad.show();
    world.frame(kDt);
    if (viewer == ViewerChoice::watch) {
      EXPECT_THAT(heard.take(), ::testing::ElementsAre("opening", "earned", "closed"));
    } else {
      EXPECT_THAT(heard.take(), ::testing::ElementsAre("opening", "closed"));
    }
    // The ad has been used, so this show must report its failure, and must not open or earn a
    // second time.
    ad.show();
    world.frame(kDt);
    EXPECT_THAT(heard.take(), ::testing::ElementsAre("failed to show")) << "shown once";
  }
}

TEST_F(AdMob, ADestroyedAdIsNotLoadedAndReportsNothingMore) {
  InterstitialAd ad(*network, kInterstitial);
  listen(ad);
  ad.load(AdRequest{});
  run(0.6);
  heard.take();
  ad.destroy();
  EXPECT_FALSE(ad.is_loaded());
  // Unlike a second show of a used ad, showing a destroyed one is silent: not even a failure may
  // arrive.
  ad.show();
  run(0.1);
  EXPECT_TRUE(heard.take().empty());
  // Destroyed while its load is under way: the load reports nothing.
  InterstitialAd late(*network, kInterstitial);
  listen(late);
  late.load(AdRequest{});
  // No frame runs between load() and destroy(), so the request is still pending; the 0.6 s that
  // follow would have delivered its report.
  late.destroy();
  run(0.6);
  EXPECT_TRUE(heard.take().empty());
  EXPECT_FALSE(late.is_loaded());
}

TEST_F(AdMob, ARewardedInterstitialArrivesThroughItsLoadHandler) {
  std::shared_ptr<RewardedInterstitialAd> got;
  std::string error;
  std::mutex m;
  // There is no ad object to listen to yet: the handler receives either the ad or an error, and
  // the test keeps the ad alive through `got`.
  RewardedInterstitialAd::load(*network, kRewardedInterstitial, AdRequest{},
                               [&](std::shared_ptr<RewardedInterstitialAd> ad, const AdError* e) {
                                 std::lock_guard lock(m);
                                 got = std::move(ad);
                                 error = e ? e->code : "";
                               });
  // The same call with a unit of another kind must hand over a null ad together with an error.
  RewardedInterstitialAd::load(*network, kInterstitial, AdRequest{},
                               [&](std::shared_ptr<RewardedInterstitialAd> ad, const AdError* e) {
                                 std::lock_guard lock(m);
                                 EXPECT_EQ(ad, nullptr);
                                 // Appends where the first handler assigns, so the final text is
                                 // right only if the reports arrive in the order of the requests
                                 // and the first one carried no error.
                                 error += e ? e->code : "";
                               });
  run(0.6);
  // Held to the end of the test, so the reward handler below must not take `m`: the frame waits
  // for the reports, and a report waiting for `m` would never finish.
  std::lock_guard lock(m);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->is_loaded());
  EXPECT_EQ(error, "invalid_request");
  // Atomic because the reward handler may run on the report thread.
  std::atomic<int> earned{0};
  got->show([&](const Reward&) { ++earned; });
  world.frame(kDt);
  EXPECT_EQ(earned, 1);
}

TEST_F(AdMob, InitialisationCompletesOnTheReportThreadAndTheExecutorRunsOnTheMainThread) {
  std::atomic<bool> ran_elsewhere{false};
  std::thread::id main_thread = std::this_thread::get_id();
  std::vector<std::thread::id> executed;
  network->initialize([&](const InitStatus& status) {
    ran_elsewhere = status.ready && std::this_thread::get_id() != main_thread;
    // Queued from inside the report and run by the main thread, so `executed` needs no lock
    // although the handler that queues it may be on another thread.
    network->run_on_main_thread([&] { executed.push_back(std::this_thread::get_id()); });
  });
  run(0.6);
  // True only if the status was ready and the handler ran off the main thread; without a separate
  // report thread it must stay false.
  EXPECT_EQ(ran_elsewhere, ReportThread::kOwnThread);
  EXPECT_EQ(network->initializations(), 1);
  ASSERT_EQ(executed.size(), 1u) << "drained in the frame whose reports queued it";
  EXPECT_EQ(executed[0], main_thread);
}

TEST_F(AdMob, ABannerIsOnScreenOnceLoadedUntilHiddenAndDestroyIsFinal) {
  auto* surface = world.system<AdSurface>();
  BannerView banner(*network, kBanner, AdSize::leaderboard(), AdPosition::bottom_left);
  // The banner has its entry on the surface from construction on, with place and size, though it
  // stays invisible until a load succeeds.
  ASSERT_EQ(surface->banners().size(), 1u);
  const int id = surface->banners().begin()->first;
  EXPECT_EQ(surface->banners().at(id).area.place, BannerPlace::bottom_left);
  EXPECT_EQ(surface->banners().at(id).area.size, Vec2(728, 90));
  EXPECT_FALSE(surface->banner_visible(id));
  banner.load(AdRequest{});
  run(0.6);
  EXPECT_TRUE(surface->banner_visible(id));
  banner.hide();
  EXPECT_FALSE(surface->banner_visible(id));
  // Hiding keeps the loaded ad, so show() brings it back without another load.
  banner.show();
  EXPECT_TRUE(banner.is_visible());
  banner.destroy();
  EXPECT_TRUE(surface->banners().empty());
  // After destroy() the calls do nothing: none of them may put an entry back on the surface, and a
  // second destroy() is allowed.
  banner.show();
  banner.hide();
  banner.destroy();
  EXPECT_FALSE(banner.is_visible());
  EXPECT_TRUE(surface->banners().empty());
}

TEST_F(AdMob, ABannerHiddenBeforeItsLoadStaysHidden) {
  BannerView banner(*network, kBanner, AdSize::medium_rectangle(), AdPosition::center);
  // The wish to be hidden outlasts the load: loaded and visible are separate states, and a
  // finished load must not undo an earlier hide().
  banner.hide();
  banner.load(AdRequest{});
  run(0.6);
  EXPECT_TRUE(banner.is_loaded());
  EXPECT_FALSE(banner.is_visible());
}

}  // namespace
}  // namespace wb::admob
