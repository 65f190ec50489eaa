/*
 * Judges, from the world's platform services and the settings, whether the device counts as online
 * and whether a load gets an ad.
 */
#include "engine/sdk/simulated_ad_network.hpp"

#include "engine/platform/platform_services.hpp"

namespace wb {

SimulatedAdNetwork::SimulatedAdNetwork(World& world, std::uint32_t fill_seed)
    : world_(world), fill_random_(fill_seed) {}

bool SimulatedAdNetwork::reachable() const {
  auto* services = world_.system<PlatformServices>();
  // A world without PlatformServices counts as online.
  return !services || services->reachability() != Reachability::not_reachable;
}

bool SimulatedAdNetwork::fills() {
  if (settings_.fill >= 1.0) {
    return true;
  }
  if (settings_.fill <= 0.0) {
    return false;
  }
  return fill_random_.unit_real() < settings_.fill;
}

}  // namespace wb
