// wildbite: the windowed game, its headless runner and the content check.
//
//   wildbite [options]                          play in a window (--script: scripted)
//   wildbite --headless --frames N [options]    run the start scene for N frames
//   wildbite --headless --script FILE|- [opts]  run a script of commands (commands.hpp)
//   wildbite check [--content DIR]              validate every content file
//
// Exit codes: 0 success; 1 the program could not start (bad option, no display, no content
// folder, unreadable script, unknown start scene) or check found errors; 2 a script
// command could not run.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/commands.hpp"
#include "app/modules.hpp"
#include "app/options.hpp"
#include "app/session.hpp"
#include "app/windowed.hpp"
#include "engine/data/content.hpp"

namespace {

void print_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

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
    print_line(e.text());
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
  app::CommandInterpreter commands(session.world(), session.types(), name);
  commands.set_frame_time(options.dt);
  commands.set_output(print_line);
  if (wb::Content* content = session.content()) {
    commands.set_asset_lookup([content](std::string_view path) { return content->asset(path); });
  }
  if (!in) {
    commands.run_frames(options.frames.value_or(0));
    return 0;
  }
  // The first frame loads the start scene, as on the phone; then the commands run.
  commands.run_frames(1);
  return commands.run_script(*in);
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
  cli.add_option("--content", options.content_dir,
                 "The content folder (default: $WB_CONTENT_DIR, else the content folder found "
                 "beside the program or above it)");
  cli.add_option("--data-dir", options.data_dir,
                 "Where the preference store lives (default: the user's data folder)");
  cli.add_option("--platform", options.platform, "Running platform reported to the game")
      ->check(CLI::IsMember({"android", "ios", "windows_editor", "other"}));
  cli.add_option("--seed", options.seed, "Seed of the run's random numbers");
  cli.add_option("--dt", options.dt, "Length of one frame in seconds (default 1/60)")
      ->check(CLI::Range(1e-4, 1.0 / 3.0));
  cli.add_option("--scene", options.scene, "Start with this scene (build number or name)");
  cli.add_option("--screenshot", options.screenshot, "Windowed: save the last frame as a PNG file");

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
    if (options.script.empty() && !options.frames) {
      return fail("--headless needs --frames N or --script FILE");
    }
    return run_headless(options);
  }
  // In a window, --script runs its commands with every frame drawn (and with --screenshot
  // saves the last one); see windowed.cpp.
  if (!has_display()) {
    std::fputs("wildbite: no display found; use --headless to run without a window\n", stderr);
    return 1;
  }
  return app::run_windowed(options);
}
