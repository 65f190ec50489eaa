#pragma once
// What a simulated ad network is told to do: how often it fills, how long it takes to
// answer, which steps fail, and what the viewer of a rewarded ad does when no player is
// there to choose (the headless runner). Set by the runner's `ads` command and by the
// `--ad-settings` file (engine/sdk/ad_settings.hpp). Main thread only.

#include <string_view>

namespace wb {

// What the viewer of a rewarded ad does.
enum class ViewerChoice { watch, skip };

std::string_view to_string(ViewerChoice choice);

struct SimulatedNetworkSettings {
  // Share of loads of a known (test) unit that fill, 0 to 1. 1 fills every load, 0 none.
  double fill = 1.0;
  // Seconds of real frame time between a request (initialise, load) and its report.
  // Counted in frames of the world, so a run at a fixed frame time stays repeatable.
  double latency = 0.5;
  // Failures on demand: initialisation (Vexa), every load, every show.
  bool fail_init = false;
  bool fail_load = false;
  bool fail_show = false;
  ViewerChoice viewer = ViewerChoice::watch;
};

}  // namespace wb
