/*
 * Builds the game once per process, on the first get(), and lets make_world install the engine
 * systems and then the shared content into each new world.
 */
#include "fuzz/real_game.hpp"

#include <cstdio>
#include <cstdlib>

#include "app/modules.hpp"
#include "engine/log/log.hpp"

namespace fuzz {

RealGame& RealGame::get() {
  static RealGame game;
  return game;
}

RealGame::RealGame() {
  wb::set_console_enabled(false);
  app::register_all_types(types_);
  app::register_all_assets(kinds_, types_);
  const char* env = std::getenv("WB_CONTENT_DIR");
  // An empty WB_CONTENT_DIR counts as unset, so the compiled-in folder is used.
  const std::filesystem::path folder = env && *env ? env : WB_FUZZ_CONTENT_DIR;
  content_ = wb::Content::open(folder, types_, kinds_);
  // The real content must be whole: a fuzz run over broken content would find only that.
  if (!content_->errors().empty() || content_->build_list().empty()) {
    // The constructor has switched the log's console output off, so this goes straight to stderr.
    std::fprintf(stderr, "fuzz: the content folder %s is missing or has errors\n",
                 folder.string().c_str());
    std::abort();
  }
}

std::unique_ptr<wb::World> RealGame::make_world() const {
  auto world = std::make_unique<wb::World>();
  app::EngineOptions options;
  options.memory_store = true;
  app::install_engine_systems(*world, options);
  content_->install(*world);
  return world;
}

}  // namespace fuzz
