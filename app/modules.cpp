#include "app/modules.hpp"

#include <memory>
#include <optional>

#include "app/sample/sample.hpp"
#include "app/scene_error_screen.hpp"
#include "engine/anim/animation.hpp"
#include "engine/anim/register.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/register.hpp"
#include "engine/files/cache_folder.hpp"
#include "engine/input/bindings_file.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/nav/register.hpp"
#include "engine/packages/joystick/register.hpp"
#include "engine/packages/minimap/register.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/register.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/sdk/admob/network.hpp"
#include "engine/sdk/vexa/network.hpp"
#include "engine/ui/register.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/visual/register.hpp"
#include "engine/visual/view_fade.hpp"
#include "game/register.hpp"
#include "game/state/icons.hpp"
#include "game/state/sound_recipes.hpp"

// Each module adds its registration and installation lines below.

namespace app {

void register_all_types(wb::TypeRegistry& registry) {
  // The sample scene's behaviours (content/scenes/sample.yaml).
  register_sample_types(registry);
  // Clip animation, the UI model and the map package.
  wb::register_anim_types(registry);
  // The scene's music loop.
  wb::register_audio_types(registry);
  wb::register_ui_types(registry);
  wb::register_minimap_types(registry);
  // Walkable surfaces, obstacles and navigation agents.
  wb::register_nav_types(registry);
  // Colliders, bodies, character movers, and the touch joystick that steers a mover.
  wb::register_physics_types(registry);
  wb::register_joystick_types(registry);
  // Looks: models, cameras, the sun, the follow camera.
  wb::register_visual_types(registry);
  // The game's behaviours (menus, level play, and the subsystems that follow).
  game::register_game_types(registry);
}

void register_all_assets(wb::AssetKinds& kinds, const wb::TypeRegistry& types) {
  // Templates come with wb::AssetKinds; each module adds its asset kinds below.
  // Materials (content/materials) and model files (content/models).
  wb::register_visual_assets(kinds);
  // Animation clips (content/clips).
  wb::register_anim_assets(kinds);
  // The player's controls as actions (content/input/bindings.yaml).
  wb::register_input_assets(kinds, types);
}

std::filesystem::path EngineOptions::cache_root() const {
  if (memory_store) {
    return {};
  }
  return cache_dir.empty() ? wb::default_cache_dir() : cache_dir;
}

namespace {

// Earlier versions kept the content check's record and the walkable meshes beside saved
// progress; both live in the cache folder now. What is left of them in the data folder goes
// at start, so it never takes the room that progress needs: never while another copy of the
// game owns the folder, nor when the cache folder is the data folder itself.
void remove_caches_beside_progress(const wb::Preferences& prefs,
                                   const std::filesystem::path& cache_root) {
  if (prefs.file_path().empty() || prefs.read_only()) {
    return;
  }
  const std::filesystem::path data = prefs.file_path().parent_path();
  std::error_code ec;
  if (!cache_root.empty() && std::filesystem::equivalent(data, cache_root, ec)) {
    return;
  }
  for (const char* name : {"content-check", "walkable"}) {
    const std::filesystem::path former = data / name;
    // A link in its place is not ours to follow.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(former, ec))) {
      continue;
    }
    std::filesystem::remove_all(former, ec);
    if (ec) {
      wb::log_warning("cannot remove {}, a cache an earlier version kept beside saved progress: {}",
                      former.string(), ec.message());
    } else {
      wb::log_info("removed {}, a cache an earlier version kept beside saved progress",
                   former.string());
    }
  }
}

}  // namespace

// Each system runs at the stage it names (engine/core/stage.hpp), not in the order below.
void install_engine_systems(wb::World& world, const EngineOptions& options) {
  world.random().reseed(options.seed);

  // Platform: the preference store and the device services.
  auto& prefs = world.add_system(options.memory_store ? wb::Preferences::open_in_memory()
                                                      : wb::Preferences::open(options.data_dir));
  remove_caches_beside_progress(prefs, options.cache_root());
  std::optional<wb::RunningPlatform> platform = wb::parse_running_platform(options.platform);
  if (!platform) {
    wb::log_warning("unknown platform \"{}\"; running as android", options.platform);
  }
  world.add_system(
      std::make_unique<wb::PlatformServices>(platform.value_or(wb::RunningPlatform::android)));

  // Sound: named effects and music loops; the window attaches its audio device, the
  // headless runner logs each sound instead.
  // The game's recipes fill its book.
  auto& audio = world.add_system(std::make_unique<wb::Audio>());
  game::add_game_sounds(audio.book());

  // Physics: steps with the fixed physics step and hands out trigger entries after it.
  world.add_system(std::make_unique<wb::PhysicsWorld>());

  // Clip animation and the UI (screen, pointer input).
  world.add_system(std::make_unique<wb::Animation>());
  // The game's icons fill the UI's book.
  game::add_game_icons(world.add_system(std::make_unique<wb::UiSystem>(world)).icons());
  // Props in the way of the follow camera fade: the frame does it, so the renderer only
  // reads.
  world.add_system(std::make_unique<wb::ViewFade>());
  // The player's controls: keys, gamepad, pointers, the console and the runner's `action`
  // all press the same actions (the session binds them from content).
  world.add_system(std::make_unique<wb::InputActions>(world));

  // Navigation: builds the walkable mesh when a scene with agents loads (any other scene
  // only when something first needs it) and moves the agents. Built meshes are kept in the
  // cache folder, away from the saved progress, keyed by the level's geometry, so a level
  // loads its mesh instead of building it again.
  auto& navigation = world.add_system(std::make_unique<wb::Navigation>(world));
  if (const std::filesystem::path caches = options.cache_root(); !caches.empty()) {
    navigation.set_cache_folder(caches / "walkable");
  }

  // A scene that cannot be built as it loads is said on a screen of its own (the headless
  // runner ends on it instead).
  world.add_system(std::make_unique<SceneErrorScreen>());

  // The simulated ad networks: AdMob reports on a thread of its own (drained into the
  // main-thread queue each frame), Vexa on the main thread.
  world.add_system(std::make_unique<wb::admob::Network>(world));
  world.add_system(std::make_unique<wb::vexa::Network>(world));

  // Full-screen ads and banners: the same on every face; the run says whether the player
  // or the simulated viewer leaves an ad (app/driver/run.cpp), the window draws them.
  world.add_system(std::make_unique<wb::AdSurface>());
}

}  // namespace app
