// The desktop owns its loop: turns until the run ends, then the run's pieces go.
#include "app/windowed/host_loop.hpp"

namespace app {

int run_host_loop(Driver& driver, std::shared_ptr<void> owner) {
  const int code = run_to_end(driver);
  owner.reset();
  return code;
}

}  // namespace app
