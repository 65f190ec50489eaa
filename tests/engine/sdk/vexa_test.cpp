// The simulated Vexa network: initialisation, placements, shows and their completion, the
// banner, and listeners that go away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/sdk/vexa/network.hpp"

namespace wb::vexa {
namespace {

// One frame at 60 frames a second. It is both the step handed to the world and the divisor that
// turns seconds into a number of frames in run().
constexpr double kDt = 1.0 / 60.0;

// Implements all three callback interfaces in one object and writes each call into one list, so a
// test can check order across interfaces, such as "init" before "loaded". The free-text messages
// are dropped; failures are recorded by error name only.
struct Listener : InitializationListener, LoadListener, ShowListener {
  std::vector<std::string> heard;
  void on_initialization_complete() override { heard.push_back("init"); }
  void on_initialization_failed(InitializationError e, std::string_view) override {
    heard.push_back("init failed " + std::string(to_string(e)));
  }
  void on_ad_loaded(std::string_view p) override { heard.push_back("loaded " + std::string(p)); }
  void on_ad_failed_to_load(std::string_view p, LoadError e, std::string_view) override {
    heard.push_back("load failed " + std::string(p) + " " + std::string(to_string(e)));
  }
  void on_show_failure(std::string_view p, ShowError e, std::string_view) override {
    heard.push_back("show failed " + std::string(p) + " " + std::string(to_string(e)));
  }
  void on_show_start(std::string_view p) override { heard.push_back("start " + std::string(p)); }
  void on_show_click(std::string_view p) override { heard.push_back("click " + std::string(p)); }
  void on_show_complete(std::string_view p, CompletionState s) override {
    heard.push_back("complete " + std::string(p) + " " + std::string(to_string(s)));
  }
  // Empties the list as it returns it, so each expectation sees only what was heard since the
  // previous take().
  std::vector<std::string> take() { return std::exchange(heard, {}); }
};

class Vexa : public ::testing::Test {
 protected:
  // The world owns the systems through the unique_ptrs it is given, so the fixture's pointers stay
  // valid only as long as `world`. Reachability is set before the network is created, and the
  // listener is attached before any test makes a request.
  Vexa() {
    services = &world.add_system(std::make_unique<PlatformServices>());
    services->override_reachability(Reachability::local_network);
    network = &world.add_system(std::make_unique<Network>(world));
    world.add_system(std::make_unique<AdSurface>());
    attach(listener);
  }
  // Registers the same object once per interface. The casts name the base meant by each call,
  // which also lets a test detach one role and leave the others attached.
  void attach(Listener& l) {
    network->attach(static_cast<InitializationListener*>(&l));
    network->attach(static_cast<LoadListener*>(&l));
    network->attach(static_cast<ShowListener*>(&l));
  }
  void run(double seconds) {
    // The half rounds to the nearest whole frame: 0.6 s is 36 frames, and a quotient just under 36
    // would otherwise be cut to 35.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
      world.frame(kDt);
    }
  }
  World world;
  PlatformServices* services = nullptr;
  Network* network = nullptr;
  Listener listener;
};

using ::testing::ElementsAre;

TEST_F(Vexa, ASevenDigitGameIdInitialisesAndOthersFail) {
  // Five digits instead of seven. The refusal arrives through the listener while frames run, and
  // it is not final: the second call on the same network succeeds.
  network->initialize("12345", true, &listener);
  run(0.6);
  EXPECT_THAT(listener.take(), ElementsAre("init failed INVALID_ARGUMENT"));
  EXPECT_FALSE(network->initialized());
  network->initialize("1234567", true, &listener);
  run(0.6);
  EXPECT_THAT(listener.take(), ElementsAre("init"));
  EXPECT_TRUE(network->initialized());
}

TEST_F(Vexa, PlacementsLoadAfterInitialisationAndShowOncePerLoad) {
  // Asked before any initialize(), the load still gets an answer through the listener, as a
  // failure.
  network->load("Rewarded_Android", &listener);
  run(0.6);
  EXPECT_THAT(listener.take(), ElementsAre("load failed Rewarded_Android INITIALIZE_FAILED"));
  network->initialize("1234567", false, &listener);
  run(0.6);
  network->load("Rewarded_Android", &listener);
  // Both loads are asked for before any frame runs, so the expectation below also checks that the
  // answers come in the order of the requests.
  network->load("Nope", &listener);
  run(0.6);
  // "init" heads the list because nothing was taken after the initialising run.
  EXPECT_THAT(listener.take(),
              ElementsAre("init", "loaded Rewarded_Android", "load failed Nope INVALID_ARGUMENT"));
  network->show("Rewarded_Android", &listener);
  EXPECT_TRUE(listener.take().empty()) << "reported on a following frame";
  world.frame(kDt);
  EXPECT_THAT(listener.take(),
              ElementsAre("start Rewarded_Android", "complete Rewarded_Android COMPLETED"));
  // The first show used up the load, so a second show without a new load() is refused.
  network->show("Rewarded_Android", &listener);
  world.frame(kDt);
  EXPECT_THAT(listener.take(), ElementsAre("show failed Rewarded_Android NOT_READY"));
}

TEST_F(Vexa, ASkippedRewardedVideoCompletesAsSkippedAndAnInterstitialAsCompleted) {
  network->initialize("1234567", false, &listener);
  run(0.6);
  // The same choice applies to both shows below, yet only the rewarded one reports SKIPPED; the
  // interstitial still counts as COMPLETED.
  network->settings().viewer = ViewerChoice::skip;
  network->load("Rewarded_iOS", &listener);
  network->load("Interstitial_iOS", &listener);
  run(0.6);
  // Throws away "init" and the two "loaded" entries so that only the shows are compared.
  listener.take();
  network->show("Rewarded_iOS", &listener);
  network->show("Interstitial_iOS", &listener);
  world.frame(kDt);
  EXPECT_THAT(listener.take(),
              ElementsAre("start Rewarded_iOS", "complete Rewarded_iOS SKIPPED",
                          "start Interstitial_iOS", "complete Interstitial_iOS COMPLETED"));
  // The network keeps its own record of shows apart from the listener's callbacks, and there the
  // interstitial ends as "closed".
  EXPECT_THAT(network->take_shown(), ElementsAre("rewarded skipped", "interstitial closed"));
}

TEST_F(Vexa, ADetachedListenerHearsNothingMore) {
  network->initialize("1234567", false, &listener);
  run(0.6);
  Listener other;
  attach(other);
  network->load("Interstitial_Android", &other);
  // The load is already under way when its listener leaves, so this checks that a pending answer
  // is dropped too, not just later requests. Only the load role is detached, as that is the one
  // the answer would go to.
  network->detach(static_cast<LoadListener*>(&other));
  run(0.6);
  EXPECT_TRUE(other.take().empty());
}

TEST_F(Vexa, TheBannerShowsAtItsPositionOnceLoadedAndHidesWithoutGoing) {
  auto* surface = world.system<AdSurface>();
  network->initialize("1234567", false, &listener);
  run(0.6);
  network->set_banner_position(BannerPosition::bottom_center);
  std::vector<std::string> heard;
  network->load_banner("Banner_Android",
                       {[&] { heard.push_back("loaded"); },
                        [&](std::string_view m) { heard.push_back(std::string(m)); }});
  // A rewarded placement is no banner, so the error callback must run. It records a fixed word,
  // which keeps the check independent of the message text; the banner's own error callback would
  // record the message itself.
  network->load_banner("Rewarded_Android",
                       {nullptr, [&](std::string_view) { heard.push_back("error"); }});
  run(0.6);
  EXPECT_THAT(heard, ElementsAre("loaded", "error"));
  // The hidden callback comes before the shown one in this list, the reverse of the order in which
  // they run.
  network->show_banner("Banner_Android", {nullptr, [&] { heard.push_back("hidden"); },
                                          [&] { heard.push_back("shown"); }});
  world.frame(kDt);
  // An assertion that stops the test, because the next lines dereference begin(), which is
  // undefined on an empty container.
  ASSERT_EQ(surface->banners().size(), 1u);
  EXPECT_EQ(surface->banners().begin()->second.area.place, BannerPlace::bottom);
  EXPECT_TRUE(surface->banners().begin()->second.visible);
  network->hide_banner();
  world.frame(kDt);
  // The network reports the banner as not visible while the surface still holds its entry.
  EXPECT_FALSE(network->banner_visible());
  EXPECT_EQ(surface->banners().size(), 1u) << "hidden, not destroyed";
  EXPECT_THAT(heard, ElementsAre("loaded", "error", "shown", "hidden"));
}

}  // namespace
}  // namespace wb::vexa
