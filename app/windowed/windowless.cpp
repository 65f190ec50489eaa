// The windowed face of a build without one (the runner built to wasm for node): the
// program runs headless only.
#include <cstdio>

#include "app/windowed/windowed.hpp"

namespace app {

int run_windowed(const Options& options) {
  (void)options;
  std::fputs("wildbite: this build has no window; use --headless\n", stderr);
  return 1;
}

}  // namespace app
