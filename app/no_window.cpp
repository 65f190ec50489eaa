// The windowed face for builds without the renderer: says so and points to --headless.

#include <cstdio>

#include "app/windowed.hpp"

namespace app {

int run_windowed(const Options& options) {
  (void)options;
  std::fputs("wildbite: this build has no window; use --headless to run without one\n", stderr);
  return 1;
}

}  // namespace app
