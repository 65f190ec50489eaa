#pragma once
// Telling the simulated ad networks what to do: the runner's `ads` command and the
// `--ad-settings FILE` of both faces take the same sub-commands.
//
//   (none)                          print both networks' settings
//   NET fill RATE                   share of loads that fill, 0 to 1
//   NET latency SECONDS             time from a request to its report (real frame time)
//   NET fail none|KIND[,KIND...]    exactly these steps fail: init, load, show
//   NET viewer watch|skip           what the viewer of a rewarded ad does (headless)
//   shown                           print, then forget, the full-screen ads left so far:
//                                   "ads admob shown = interstitial closed, ..." per network
//   banners                         print each banner view of the AdMob network that exists:
//                                   "ads banner = 320x50 bottom shown" (size in dp, the
//                                   position, shown or hidden); nothing when there is none
//
// NET is admob, vexa or all. Every sub-command prints "ads NET = SETTINGS" for each
// network it touched, e.g. "ads admob = fill 1 latency 0.5 fail none viewer watch".
// Main thread.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace wb {

// Runs the words after "ads". False with `reason` when they cannot run (nothing changed).
bool run_ad_command(World& world, const std::vector<std::string>& words,
                    std::vector<std::string>& printed, std::string& reason);

// Applies a settings file: one sub-command a line, blank lines and '#' comments ignored.
// False with "FILE:LINE: reason" at the first line that cannot run.
bool apply_ad_settings_file(World& world, const std::filesystem::path& file, std::string& reason);

}  // namespace wb
