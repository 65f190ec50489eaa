#include "app/modules.hpp"

// Each module adds its registration and installation lines below.

namespace app {

void register_all_types(wb::TypeRegistry& registry) { (void)registry; }

void install_engine_systems(wb::World& world, const EngineOptions& options) {
  world.random().reseed(options.seed);
}

}  // namespace app
