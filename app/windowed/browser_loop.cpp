// In a browser the page owns the loop: the driver takes one turn per display frame, called
// back by the browser after run_windowed has given up its stack (hence everything on the
// heap), until the run ends. The page hears of the first frame (page/page.js) and of each
// write the preference store acknowledged, which it copies back into IndexedDB
// (page/saved_progress.js).
#include <emscripten/emscripten.h>

#include <functional>
#include <memory>
#include <utility>

#include "app/windowed/host_loop.hpp"
#include "engine/platform/preferences.hpp"

namespace app {

namespace {

struct Turns {
  Driver* driver;
  std::shared_ptr<void> owner;
  std::function<void()> shown;  // called once the first frame is on screen
  bool drawn = false;           // the first frame has been drawn
};

void take_turn(void* arg) {
  auto* turns = static_cast<Turns*>(arg);
  // The browser shows what a callback drew once it returns: what waits for the first frame
  // runs at the start of the next one.
  if (turns->drawn && turns->shown) {
    std::exchange(turns->shown, nullptr)();
  }
  if (turns->driver->turn()) {
    if (!turns->drawn) {
      turns->drawn = true;
      EM_ASM({
        if (Module['wbFirstFrame'])
          Module['wbFirstFrame']();
      });
    }
    return;
  }
  emscripten_cancel_main_loop();
  const int code = turns->driver->exit_code();
  delete turns;
  emscripten_force_exit(code);
}

void data_written() {
  EM_ASM({
    if (Module['wbDataWritten'])
      Module['wbDataWritten']();
  });
}

}  // namespace

int run_host_loop(Driver& driver, std::shared_ptr<void> owner, std::function<void()> shown) {
  if (auto* preferences = driver.world().system<wb::Preferences>()) {
    preferences->set_written_hook(&data_written);
  }
  // At the display's pace (0); the call does not come back (1).
  emscripten_set_main_loop_arg(&take_turn, new Turns{&driver, std::move(owner), std::move(shown)},
                               0, 1);
  return 0;
}

}  // namespace app
