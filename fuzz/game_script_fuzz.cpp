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
#include "app/driver/driver.hpp"
#include "app/driver/script_source.hpp"
#include "fuzz/real_game.hpp"

namespace {

// Frames one input may run in all (frames and wait can ask for ten million); past it the
// run ends.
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
  commands.set_asset_lookup([&](std::string_view path) { return game.content().asset(path); });

  // The runner's loop; past the budget the run ends as a script's end would.
  w.load_scene(0);
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  app::Driver driver(w, app::FrameClock::fixed(commands.frame_time()));
  app::ScriptSource source(commands, script, app::ScriptSource::AtEnd::end_run);
  driver.add_source(source);
  driver.set_frame_limit(kFrameBudget);
  (void)app::run_to_end(driver);
  return 0;
}
