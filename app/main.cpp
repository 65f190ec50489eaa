// wildbite: the windowed game, its headless runner and the content check.
//
//   wildbite [options]                          play in a window (--script: scripted)
//   wildbite --headless --frames N [options]    run the start scene for N frames
//   wildbite --headless --script FILE|- [opts]  run a script of commands (commands.hpp)
//   wildbite [--headless] --autoplay [opts]     the autoplayer plays levels 1 to 7
//   wildbite [--headless] --replay FILE         play a run's recorded inputs back
//   wildbite check [--content DIR]              validate every content file
//
// --record FILE (with --autoplay, --replay or a windowed game) writes the run's inputs.
// Exit codes: 0 success; 1 the program could not start (bad option, no display, no content
// folder, unreadable script, unknown start scene) or check found errors; 2 a script
// command could not run.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/autoplay/level_plans.hpp"
#include "app/autoplay/runs.hpp"
#include "app/commands.hpp"
#include "app/modules.hpp"
#include "app/monkey.hpp"
#include "app/options.hpp"
#include "app/session.hpp"
#include "app/windowed.hpp"
#include "engine/data/content.hpp"
#include "engine/platform/platform_services.hpp"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "wildbite: %s\n", message.c_str());
  return 1;
}

bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* v = std::getenv(name); v && *v) {
      return true;
    }
  }
  return false;
}

int run_check(const std::filesystem::path& dir) {
  if (dir.empty()) {
    return fail("no content folder found; use --content DIR");
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    return fail("no content folder at " + dir.string());
  }
  wb::TypeRegistry types;
  app::register_all_types(types);
  wb::AssetKinds kinds;
  app::register_all_assets(kinds);
  auto content = wb::Content::open(dir, types, kinds);
  const std::vector<wb::LoadError> errors = content->check();
  for (const wb::LoadError& e : errors) {
    app::print_to_stdout(e.text());
  }
  if (!errors.empty()) {
    std::fprintf(stderr, "wildbite check: %zu error%s\n", errors.size(),
                 errors.size() == 1 ? "" : "s");
    return 1;
  }
  return 0;
}

int run_headless(const app::Options& options) {
  std::ifstream file;
  std::istream* in = nullptr;
  std::string name = options.script;
  if (options.script == "-") {
    in = &std::cin;
    name = "stdin";
  } else if (!options.script.empty()) {
    file.open(options.script);
    if (!file) {
      return fail("cannot read the script " + options.script);
    }
    in = &file;
  }

  app::Session session;
  std::string reason;
  if (!session.open(options, reason)) {
    return fail(reason);
  }
  std::unique_ptr<app::CommandInterpreter> commands = session.commands(name, options);
  commands->set_output(app::print_to_stdout);
  if (!in) {
    commands->run_frames(options.frames.value_or(0));
    return 0;
  }
  // The first frame loads the start scene, as on the phone; then the commands run.
  commands->run_frames(1);
  return commands->run_script(*in);
}

// Presses random things for `seconds` of real time; see monkey.hpp. Fails when memory grew
// past 1.3 times its peak at the end of the first minute (or of the first third of a
// shorter run): a leak that play would feel.
int run_monkey(const app::Options& options, double seconds) {
  app::Session session;
  std::string reason;
  if (!session.open(options, reason)) {
    return fail(reason);
  }
  wb::World& world = session.world();
  auto* services = world.system<wb::PlatformServices>();
  app::Monkey monkey(world, options.seed);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double settle = std::min(60.0, seconds / 3.0);
  double settled_peak = 0.0;
  for (;;) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (elapsed >= seconds) {
      break;
    }
    if (settled_peak == 0.0 && elapsed >= settle) {
      settled_peak = app::peak_memory_mb();
    }
    monkey.step();
    world.frame(options.dt);
    if (services && services->quit_requested()) {
      // The player left through the exit button: start the game again, as a player would.
      services->clear_quit_request();
      world.load_scene(0);
    }
  }
  const double peak = app::peak_memory_mb();
  if (settled_peak == 0.0) {
    settled_peak = peak;
  }
  const app::MonkeyCounts& counts = monkey.counts();
  std::printf(
      "monkey: frames=%lld scenes=%lld presses=%lld actions=%lld panels=%lld peak_memory_mb=%.1f "
      "settled_memory_mb=%.1f\n",
      static_cast<long long>(counts.frames), static_cast<long long>(counts.scenes_loaded),
      static_cast<long long>(counts.presses), static_cast<long long>(counts.actions),
      static_cast<long long>(counts.panels), peak, settled_peak);
  if (peak > settled_peak * 1.3) {
    std::fprintf(stderr, "wildbite: memory grew from %.1f MB to %.1f MB during the monkey run\n",
                 settled_peak, peak);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"wildbite: a 3D third-person action game for phones"};
  app::Options options;
  std::int64_t frames = 0;

  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed frame time");
  auto* frames_opt =
      cli.add_option("--frames", frames, "Run N frames, then exit (windowed: quit after N frames)")
          ->check(CLI::NonNegativeNumber);
  auto* script_opt =
      cli.add_option("--script", options.script, "Run the commands of FILE (- for stdin)");
  script_opt->excludes(frames_opt);
  double monkey_seconds = 0;
  // As for --dt below: "nan" passes a range check, so the value must read as finite first.
  constexpr double kLongestMonkey = 7.0 * 24 * 3600;
  const CLI::Validator sane_monkey_time(
      [](std::string& text) -> std::string {
        double seconds = 0;
        if (!app::parse_real(text, seconds) || seconds < 0.0 || seconds > kLongestMonkey) {
          return "expected a number of seconds from 0 to 604800, found " + app::quote_word(text);
        }
        return {};
      },
      "SECONDS");
  auto* monkey_opt =
      cli.add_option("--monkey", monkey_seconds,
                     "Headless: press random buttons, axes and scenes for SECONDS of real time")
          ->check(sane_monkey_time);
  monkey_opt->excludes(script_opt)->excludes(frames_opt);
  auto* autoplay_opt = cli.add_flag(
      "--autoplay", options.autoplay,
      "Play levels 1 to 7 from a fresh save as a player would (a temporary save unless "
      "--data-dir); exit 0 only when all are cleared");
  cli.add_option("--autoplay-levels", options.autoplay_levels,
                 "With --autoplay: stop after this level")
      ->check(CLI::Range(1, app::kLevelCount))
      ->needs(autoplay_opt);
  auto* replay_opt = cli.add_option("--replay", options.replay,
                                    "Play back the inputs recorded in FILE, frame for frame");
  cli.add_option("--record", options.record, "Write the run's inputs to FILE");
  replay_opt->excludes(autoplay_opt);
  // A window may cut an autoplay or a replay short with --frames (to look at its start).
  for (auto* other : {script_opt, monkey_opt}) {
    autoplay_opt->excludes(other);
    replay_opt->excludes(other);
  }
  cli.add_option("--content", options.content_dir,
                 "The content folder (default: $WB_CONTENT_DIR, else the content folder found "
                 "beside the program or above it)");
  cli.add_option("--data-dir", options.data_dir,
                 "Where the preference store lives (default: the user's data folder)");
  cli.add_option("--platform", options.platform, "Running platform reported to the game")
      ->check(CLI::IsMember({"android", "ios", "windows_editor", "other"}));
  cli.add_option("--seed", options.seed, "Seed of the run's random numbers");
  // A range check alone lets "nan" through (no comparison with it is true): the value must
  // read as a finite number first.
  const CLI::Validator sane_frame_time(
      [](std::string& text) -> std::string {
        double seconds = 0;
        if (!app::parse_real(text, seconds) || seconds < app::kMinFrameTime ||
            seconds > app::kMaxFrameTime) {
          return "expected a frame length from 0.0001 to 0.333333 seconds, found " +
                 app::quote_word(text);
        }
        return {};
      },
      "SECONDS");
  cli.add_option("--dt", options.dt, "Length of one frame in seconds (default 1/60)")
      ->check(sane_frame_time);
  cli.add_option("--scene", options.scene, "Start with this scene (build number or name)");
  cli.add_option("--screenshot", options.screenshot, "Windowed: save the last frame as a PNG file");
  std::string screen;
  cli.add_option("--screen", screen,
                 "The screen size the UI is laid out for, WIDTHxHEIGHT (default 1280x720; a "
                 "window uses its own)");
  cli.add_option("--ad-settings", options.ad_settings,
                 "Settings of the simulated ad networks: one `ads` sub-command a line");

  auto* check = cli.add_subcommand("check", "Validate every content file and list all errors");
  std::filesystem::path check_dir;
  check->add_option("--content", check_dir, "The content folder to check");
  cli.require_subcommand(0, 1);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 1;
  }
  if (*frames_opt) {
    options.frames = frames;
  }
  if (!screen.empty() &&
      !app::parse_screen_size(screen, options.screen_width, options.screen_height)) {
    return fail("--screen: expected WIDTHxHEIGHT such as 1280x720, found '" + screen + "'");
  }
  if (options.content_dir.empty()) {
    options.content_dir = app::find_content_dir(argv[0]);
  }

  // A folder opens as a stream on some systems and then reads as nothing, which would pass
  // for an empty script.
  if (!options.script.empty() && options.script != "-") {
    std::error_code ec;
    if (std::filesystem::is_directory(options.script, ec)) {
      return fail("cannot read the script " + options.script + ": it is a folder");
    }
  }
  if (*check) {
    return run_check(check_dir.empty() ? options.content_dir : check_dir);
  }
  if (options.headless) {
    if (!options.screenshot.empty()) {
      return fail("--screenshot needs the window; leave out --headless");
    }
    if (*monkey_opt) {
      return run_monkey(options, monkey_seconds);
    }
    if (options.autoplay) {
      return app::run_autoplay_headless(options);
    }
    if (!options.replay.empty()) {
      return app::run_replay_headless(options);
    }
    if (!options.record.empty()) {
      return fail("--record in the runner needs --autoplay or --replay");
    }
    if (options.script.empty() && !options.frames) {
      return fail(
          "--headless needs --frames N, --script FILE, --monkey SECONDS, --autoplay or "
          "--replay FILE");
    }
    return run_headless(options);
  }
  // In a window, --script runs its commands with every frame drawn (and with --screenshot
  // saves the last one); see windowed.cpp.
  if (*monkey_opt) {
    return fail("--monkey runs headless; add --headless");
  }
  if (!has_display()) {
    std::fputs("wildbite: no display found; use --headless to run without a window\n", stderr);
    return 1;
  }
  return app::run_windowed(options);
}
