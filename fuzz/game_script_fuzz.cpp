// libFuzzer target for the runner's commands against the real game: the input is a script
// (frames, wait, load, click, down, up, axis, call, get, set, move, face, pref, time, tree,
// log, net, memory, ...) run line by line in the headless runner over the repository's
// content, the menu scene loaded first as on the phone. Nothing may crash, hang, leak or
// reach undefined behaviour; every line ends as an answer or an error line.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   ./build/fuzz/fuzz/game_script_fuzz fuzz/corpus/game_script -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "app/commands.hpp"
#include "engine/platform/platform_services.hpp"
#include "fuzz/real_game.hpp"

namespace {

// Frames one input may run in all (frames and wait can ask for ten million); past it the
// game is asked to quit, which ends the script as the quit button would.
constexpr int kFrameBudget = 1200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RealGame& game = fuzz::RealGame::get();
  std::unique_ptr<wb::World> world = game.make_world();
  wb::World& w = *world;
  app::CommandInterpreter commands(w, game.types(), "fuzz.script");
  std::size_t printed = 0;
  commands.set_output([&](std::string_view line) {
    // An answer is always one line.
    if (line.find('\n') != std::string_view::npos) {
      __builtin_trap();
    }
    printed += line.size();
  });
  int frames = 0;
  commands.set_frame_runner([&](double seconds) {
    if (++frames > kFrameBudget) {
      if (auto* services = w.system<wb::PlatformServices>()) {
        services->quit();
      }
      return;
    }
    w.frame(seconds);
  });
  commands.set_asset_lookup([&](std::string_view path) { return game.content().asset(path); });

  w.load_scene(0);
  commands.run_frames(1);
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  (void)commands.run_script(script);
  return 0;
}
