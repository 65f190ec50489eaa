#pragma once
// What both simulated ad networks keep and decide alike: the settings they are told, the
// full-screen ads shown since the runner last asked, whether the device is online, and
// whether a load fills. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/simulated_network.hpp"

namespace wb {

class SimulatedAdNetwork : public System {
 public:
  Stage stage() const override { return Stage::ads; }
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // The simulation's behaviour.
  SimulatedNetworkSettings& settings() { return settings_; }
  const SimulatedNetworkSettings& settings() const { return settings_; }
  // The full-screen ads left since the last call, oldest first: "interstitial closed",
  // "rewarded watched", ... (the runner's `ads shown`).
  std::vector<std::string> take_shown() { return std::exchange(shown_, {}); }

 protected:
  // Each network draws its fills from a generator of its own, seeded with `fill_seed`, so
  // that one network's loads do not change the other's.
  SimulatedAdNetwork(World& world, std::uint32_t fill_seed);
  ~SimulatedAdNetwork() override = default;

  // Online unless the platform says the internet cannot be reached.
  bool reachable() const;
  // Whether a load fills: always at a fill of 1, never at 0, else drawn (only then).
  bool fills();

  World& world_;
  SimulatedNetworkSettings settings_;
  std::vector<std::string> shown_;

 private:
  Random fill_random_;
};

}  // namespace wb
