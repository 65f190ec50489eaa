#pragma once
// The windowed face: a window, the renderer, the input devices and the in-game console
// over the same run and loop as the headless runner (app/driver/run.hpp).

#include "app/options.hpp"

namespace app {

// Runs the game in a window until the player quits (or for options.frames frames).
// Returns the program's exit code. Called only when a display is present.
int run_windowed(const Options& options);

}  // namespace app
