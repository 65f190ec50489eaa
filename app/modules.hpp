#pragma once
// The one place that lists every engine module and game subsystem of the program.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"
#include "engine/data/assets.hpp"

namespace app {

struct EngineOptions {
  std::filesystem::path content_dir;  // the content folder (scenes, templates, assets)
  std::filesystem::path data_dir;     // where the preference store lives; empty: the default
  std::filesystem::path cache_dir;    // where the caches live; empty: the platform's cache folder
  std::string platform = "android";   // running platform reported to the game
  std::uint64_t seed = 1;             // the run's random seed
  bool memory_store = false;          // keep the preference store in memory (fuzzing, tools),
                                      // and the caches too

  // The caches' folder: `cache_dir`, else the platform's (wb::default_cache_dir); empty when
  // the caches live in memory only.
  std::filesystem::path cache_root() const;
};

// Adds every component and behaviour type of the engine and the game.
void register_all_types(wb::TypeRegistry& registry);

// Adds every asset kind the content folder may hold (materials, clips, meshes; the
// "template" kind is built into wb::AssetKinds). Kinds whose files name behaviour types and
// operations (the binding file) look them up in `types`, filled by register_all_types.
void register_all_assets(wb::AssetKinds& kinds, const wb::TypeRegistry& types);

// Adds the engine's systems and services (physics, navigation, animation, UI, preference
// store, platform services) to a world.
void install_engine_systems(wb::World& world, const EngineOptions& options);

}  // namespace app
