#pragma once
// The Vexa placement an adapter uses on the running platform: the Android one on Android
// and in the engine's editor on Windows, the iOS one on iOS, none elsewhere.

#include <string>

#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"

namespace game {

inline std::string vexa_placement(const wb::World& world, const std::string& android,
                                  const std::string& ios, const std::string& otherwise) {
  auto* services = world.system<wb::PlatformServices>();
  switch (services ? services->platform() : wb::RunningPlatform::other) {
    case wb::RunningPlatform::android:
    case wb::RunningPlatform::windows_editor:
      return android;
    case wb::RunningPlatform::ios:
      return ios;
    case wb::RunningPlatform::other:
      break;
  }
  return otherwise;
}

}  // namespace game
