#pragma once
// A small world for the ad tests: preference store, platform services, both simulated ad
// networks and the headless ad surface, with the ad controller and the Vexa adapters on
// one object whose overlay templates make plainly named objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/sdk/admob/network.hpp"
#include "engine/sdk/vexa/network.hpp"
#include "game/ads/GoogleAdMobController.hpp"
#include "game/ads/VexaADSInitilization.hpp"
#include "game/ads/VexaIntertisial.hpp"
#include "game/ads/VexaRewarded.hpp"
#include "tests/game/frames.hpp"

namespace game::test {

// Records each call of its operation and the thread it came on.
class Recorder : public wb::Component {
  WB_TYPE(Recorder)
 public:
  void hit() {
    ++hits;
    threads.push_back(std::this_thread::get_id());
  }
  int hits = 0;
  std::vector<std::thread::id> threads;
};

inline const wb::TypeInfo& Recorder::static_type() {
  static const wb::TypeInfo info =
      wb::describe<Recorder>("Recorder").op("hit", &Recorder::hit).build();
  return info;
}

// A template that makes one empty object with this name.
inline std::shared_ptr<const wb::Template> overlay(const std::string& name) {
  return std::make_shared<wb::CodeTemplate>(
      [name](wb::World& w) { return &w.create_object(name); });
}

// Counts the live root objects of a name.
inline int count_named(const wb::World& world, const std::string& name) {
  int n = 0;
  for (const wb::Object* root : world.roots()) {
    n += (root->name() == name && !root->removal_pending()) ? 1 : 0;
  }
  return n;
}

struct AdSetup {
  wb::RunningPlatform platform = wb::RunningPlatform::android;
  bool vexa_adapters = true;
  bool controller = true;
};

class AdWorld : public ::testing::Test {
 protected:
  void open(AdSetup setup = {}) {
    world.add_system(wb::Preferences::open_in_memory());
    services = &world.add_system(std::make_unique<wb::PlatformServices>(setup.platform));
    services->override_reachability(wb::Reachability::local_network);
    services->override_memory_mb(4096);
    admob = &world.add_system(std::make_unique<wb::admob::Network>(world));
    vexa = &world.add_system(std::make_unique<wb::vexa::Network>(world));
    world.add_system(std::make_unique<wb::AdSurface>());
    if (setup.controller) {
      controller = &add_controller(setup.vexa_adapters);
    }
  }

  // The controller's object as a scene would make it; awake unless a scene's build makes it.
  GoogleAdMobController& add_controller(bool vexa_adapters = true, bool awake = true) {
    wb::Object& object = world.create_object("AdController");
    auto& c = object.add<GoogleAdMobController>();
    c.AdloadingScreen = overlay("Loading");
    c.nointernetconnect = overlay("NoInternet");
    c.novideoload = overlay("NoVideo");
    c.rewardgivenob = overlay("RewardGiven");
    c.reward_intob = overlay("RewardInt");
    c.Andriod_VexaAD_ID = "1112223";
    if (vexa_adapters) {
      object.add<VexaADSInitilization>();
      object.add<VexaIntertisial>();
      object.add<VexaRewarded>();
    }
    if (awake) {
      world.awaken(object);
    }
    return c;
  }

  // Every load and initialisation has reported (0.5 s each, one after another).
  void settle() { run(world, 1.5); }
  int coins() const { return world.system<wb::Preferences>()->get_int("coins"); }
  std::vector<std::string> admob_shown() { return admob->take_shown(); }
  std::vector<std::string> vexa_shown() { return vexa->take_shown(); }

  wb::LogCapture log;
  wb::World world;
  wb::PlatformServices* services = nullptr;
  wb::admob::Network* admob = nullptr;
  wb::vexa::Network* vexa = nullptr;
  GoogleAdMobController* controller = nullptr;
};

}  // namespace game::test
