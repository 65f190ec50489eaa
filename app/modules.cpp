#include "app/modules.hpp"

#include <memory>
#include <optional>

#include "engine/platform/log.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"

// Each module adds its registration and installation lines below.

namespace app {

void register_all_types(wb::TypeRegistry& registry) { (void)registry; }

void install_engine_systems(wb::World& world, const EngineOptions& options) {
  world.random().reseed(options.seed);

  // Platform: the preference store and the device services.
  world.add_system(wb::Preferences::open(options.data_dir));
  std::optional<wb::RunningPlatform> platform = wb::parse_running_platform(options.platform);
  if (!platform) {
    wb::log_warning("unknown platform \"{}\"; running as android", options.platform);
  }
  world.add_system(
      std::make_unique<wb::PlatformServices>(platform.value_or(wb::RunningPlatform::android)));
}

}  // namespace app
