/*
 * Runs the game without a window, driven either by the autoplayer or by a tape. Both runs settle
 * the options first, then the data folder, then open the session, and feed input through an
 * InputPort. In each frame, input goes in before world.frame and frame_done follows it, the order
 * that ties an event to its frame number. Both print the world's digest at the end and can save a
 * tape of what was fed in.
 */
#include "app/autoplay/runs.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/autoplay/autoplayer.hpp"
#include "app/autoplay/input_port.hpp"
#include "app/autoplay/input_tape.hpp"
#include "app/commands.hpp"
#include "app/digest.hpp"
#include "app/session.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"

namespace app {

// Writes the new folder into `options`, so it must be built before the session opens with them.
// When a folder was given, made_ stays empty, and that is what keeps the destructor from removing
// the user's own data.
FreshDataDir::FreshDataDir(Options& options) {
  if (!options.data_dir.empty()) {
    return;
  }
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "wildbite-run-XXXXXX").string();
  if (ec) {
    pattern = "/tmp/wildbite-run-XXXXXX";
  }
  // mkdtemp replaces the X's in place, so it needs the string's writable buffer.
  if (char* made = mkdtemp(pattern.data())) {
    made_ = made;
    options.data_dir = made_;
  }
}

FreshDataDir::~FreshDataDir() {
  if (!made_.empty()) {
    std::error_code ec;
    // The error_code form is used so that a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(made_, ec);
  }
}

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "wildbite: %s\n", message.c_str());
  return 1;
}

void print_digest(wb::World& world) {
  SavedKeys keys;
  if (auto* prefs = world.system<wb::Preferences>()) {
    keys = prefs->listing();
  }
  print_to_stdout(digest_line(world_digest(world, keys)));
}

// Copies only the settings. Events are added while recording, and the frame count is known only
// after the run.
InputTape tape_of(const Options& options) {
  InputTape tape;
  tape.seed = options.seed;
  tape.dt = options.dt;
  tape.screen_width = options.screen_width;
  tape.screen_height = options.screen_height;
  tape.platform = options.platform;
  tape.scene = options.scene;
  return tape;
}

}  // namespace

int run_autoplay_headless(const Options& given) {
  Options options = given;
  // Declared before the session, so it is destroyed after it: the folder goes only once the
  // session that uses it is gone.
  FreshDataDir fresh(options);
  Session session;
  std::string reason;
  if (!session.open(options, reason)) {
    return fail(reason);
  }
  wb::World& world = session.world();
  InputPort input(world);
  InputTape tape = tape_of(options);
  if (!options.record.empty()) {
    input.record_into(&tape);
  }
  Autoplayer player(world, input, options.autoplay_levels, human_seed(options));
  player.set_output(print_to_stdout);
  while (!player.done()) {
    player.step();
    world.frame(options.dt);
    input.frame_done();
  }
  tape.frames = input.frame();
  print_to_stdout(player.summary());
  print_digest(world);
  // The tape is saved before the player's failure is looked at, so a run that did not clear its
  // levels still leaves a tape to replay.
  if (!options.record.empty() && !save_tape(options.record, tape, reason)) {
    return fail(reason);
  }
  if (!player.failure().empty()) {
    std::fprintf(stderr, "%s\n", player.failure().c_str());
    return 1;
  }
  return 0;
}

int run_replay_headless(const Options& given) {
  std::string error;
  std::optional<InputTape> tape = load_tape(given.replay, error);
  if (!tape) {
    return fail(error);
  }
  // The tape's settings replace those given on the command line; the data folder and the record
  // path still come from the caller.
  Options options = given;
  options.seed = tape->seed;
  options.dt = tape->dt;
  options.screen_width = tape->screen_width;
  options.screen_height = tape->screen_height;
  options.platform = tape->platform;
  options.scene = tape->scene;
  FreshDataDir fresh(options);
  Session session;
  std::string reason;
  if (!session.open(options, reason)) {
    return fail(reason);
  }
  wb::World& world = session.world();
  InputPort input(world);
  InputTape again = *tape;
  // Keeps the settings and the length but drops the events, so the new tape does not hold the old
  // ones twice.
  again.events.clear();
  if (!options.record.empty()) {
    input.record_into(&again);
  }
  std::size_t next = 0;
  for (std::int64_t frame = 0; frame < tape->frames; ++frame) {
    // `next` only moves forward, relying on the frame order read_tape enforces. With events at
    // frames 0, 3 and 3, frame 0 applies one, frames 1 and 2 none, and frame 3 both in tape order.
    for (; next < tape->events.size() && tape->events[next].frame == frame; ++next) {
      // Stops at the first event that does not fit, before a digest is printed or a tape saved.
      if (!input.apply(tape->events[next])) {
        return fail(given.replay.string() + ": frame " + std::to_string(frame) +
                    ": the game could not take the recorded input (was it recorded with "
                    "other content?)");
      }
    }
    world.frame(options.dt);
    input.frame_done();
  }
  print_digest(world);
  if (!options.record.empty() && !save_tape(options.record, again, reason)) {
    return fail(reason);
  }
  return 0;
}

}  // namespace app
