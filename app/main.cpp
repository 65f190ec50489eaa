// wildbite: the windowed game, its headless runner and the content check.
//
//   wildbite [options]                          play in a window (--script: scripted)
//   wildbite --headless --frames N [options]    run the start scene for N frames
//   wildbite --headless --script FILE|- [opts]  run a script of commands (commands.hpp)
//   wildbite [--headless] --autoplay [--human]  the autoplayer plays levels 1 to 7
//   wildbite [--headless] --replay FILE         play a run's recorded inputs back
//   wildbite check [--content DIR]              validate every content file
//
// --record FILE (with --autoplay, --replay or a windowed game) writes the run's inputs.
// Exit codes: 0 success; 1 the program could not start (bad option, no display, no content
// folder, unreadable script, unknown start scene) or check found errors; 2 a script
// command could not run.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/autoplay/level_plans.hpp"
#include "app/commands.hpp"
#include "app/driver/run.hpp"
#include "app/modules.hpp"
#include "app/options.hpp"
#include "app/windowed/windowed.hpp"
#include "engine/data/content.hpp"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "wildbite: %s\n", message.c_str());
  return 1;
}

bool has_display() {
#if defined(WB_PAGE)
  return true;  // the page's canvas
#endif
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
  app::register_all_assets(kinds, types);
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
  std::string reason;
  std::unique_ptr<app::Run> run = app::Run::open(options, app::Face::headless, reason);
  if (!run) {
    return fail(reason);
  }
  return app::run_to_end(run->driver());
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
  cli.add_flag("--human", options.human,
               "With --autoplay: play as a person would (250 ms late, by what the screen shows, "
               "with a wandering aim and thumb), seeded by --seed")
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
  cli.add_option("--cache-dir", options.cache_dir,
                 "Where the caches live: the checked content and the walkable meshes (default: "
                 "$XDG_CACHE_HOME/wildbite or ~/.cache/wildbite)");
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
  if (*monkey_opt) {
    options.monkey_seconds = monkey_seconds;
  }
  if (!screen.empty() &&
      !app::parse_screen_size(screen, options.screen_width, options.screen_height)) {
    return fail("--screen: expected WIDTHxHEIGHT such as 1280x720, found '" + screen + "'");
  }
  if (options.content_dir.empty()) {
    options.content_dir = app::find_content_dir(argv[0]);
  }

  if (*check) {
    return run_check(check_dir.empty() ? options.content_dir : check_dir);
  }
  if (options.headless) {
    if (!options.screenshot.empty()) {
      return fail("--screenshot needs the window; leave out --headless");
    }
    if (!options.record.empty() && !options.autoplay && options.replay.empty()) {
      return fail("--record in the runner needs --autoplay or --replay");
    }
    if (options.script.empty() && !options.frames && !options.monkey_seconds && !options.autoplay &&
        options.replay.empty()) {
      return fail(
          "--headless needs --frames N, --script FILE, --monkey SECONDS, --autoplay or "
          "--replay FILE");
    }
    return run_headless(options);
  }
  // In a window, --script runs its commands with every frame drawn (and with --screenshot
  // saves the last one); see app/windowed/.
  if (*monkey_opt) {
    return fail("--monkey runs headless; add --headless");
  }
  if (!has_display()) {
    std::fputs("wildbite: no display found; use --headless to run without a window\n", stderr);
    return 1;
  }
  return app::run_windowed(options);
}
