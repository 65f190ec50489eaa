#pragma once
// The command line of wildbite, shared by the windowed face and the headless runner.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/modules.hpp"

namespace app {

// The frame lengths --dt takes: a finite number of seconds from a ten-thousandth of a second
// to the longest frame the clock counts (1/3 s).
inline constexpr double kMinFrameTime = 1e-4;
inline constexpr double kMaxFrameTime = 1.0 / 3.0;

struct Options {
  bool headless = false;
  // Windowed: run this many frames, then quit (with --screenshot, save the last one).
  // Headless without a script: run the start scene for this many frames and exit.
  std::optional<std::int64_t> frames;
  // The script file, or "-" for standard input: headless, its commands run between frames;
  // in a window, they run with every frame drawn.
  std::string script;
  // The content folder. Empty on the command line means: $WB_CONTENT_DIR, else the
  // "content" folder found beside the program or in a folder above it (find_content_dir).
  std::filesystem::path content_dir;
  // Where the preference store lives; empty: the user's data folder.
  std::filesystem::path data_dir;
  // Where the caches (the checked content, the walkable meshes) live; empty: the user's
  // cache folder.
  std::filesystem::path cache_dir;
  // "android", "ios", "windows_editor" or "other".
  std::string platform = "android";
  std::uint64_t seed = 1;
  // Length of one frame in seconds, from kMinFrameTime to kMaxFrameTime.
  double dt = 1.0 / 60.0;
  // The start scene by build number or name; empty: build number 0.
  std::string scene;
  // Windowed: save the last frame as a PNG file here.
  std::filesystem::path screenshot;
  // The screen the UI is laid out for, in pixels, until a window gives its own size (the
  // headless runner's --screen WxH), so headless hit testing sees what a window would.
  int screen_width = 1280;
  int screen_height = 720;
  // Settings of the simulated ad networks (engine/sdk/ad_settings.hpp); empty: defaults.
  std::filesystem::path ad_settings;
  // The autoplayer plays (app/autoplay/autoplayer.hpp); --record writes the run's inputs to
  // this file, --replay plays a file of them back (app/autoplay/input_tape.hpp).
  bool autoplay = false;
  int autoplay_levels = 7;  // the autoplayer stops after this level
  bool human = false;       // the autoplayer plays with a person's handicaps
  std::filesystem::path record;
  std::filesystem::path replay;
  // Headless: the monkey presses random things for this many seconds of real time
  // (app/monkey.hpp).
  std::optional<double> monkey_seconds;

  EngineOptions engine() const {
    EngineOptions e;
    e.content_dir = content_dir;
    e.data_dir = data_dir;
    e.cache_dir = cache_dir;
    e.platform = platform;
    e.seed = seed;
    return e;
  }
};

// The content folder to use when none was given: $WB_CONTENT_DIR when set, else the first
// "content" folder holding a build.yaml found beside `program` or in one of the folders
// above it (a build tree inside the source tree finds the source's content). Empty when
// there is none.
std::filesystem::path find_content_dir(const std::filesystem::path& program);

// Reads "WIDTHxHEIGHT" (each 1 to 16384); false when the text is not such a size.
bool parse_screen_size(std::string_view text, int& width, int& height);

}  // namespace app
