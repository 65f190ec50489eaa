#pragma once
// How the windowed face runs its turns on the platform it runs on. A desktop program owns
// its loop and turns until the run ends; a browser calls back once per display frame, so
// there the call hands the turns to the browser and the page goes on after it.

#include <memory>

#include "app/driver/driver.hpp"

namespace app {

// Runs the driver's turns until the run ends. `owner` holds everything the turns use
// (the driver too) and is released after the last one. Returns the run's exit code; in a
// browser it never returns (the program ends with that code when the run does).
int run_host_loop(Driver& driver, std::shared_ptr<void> owner);

}  // namespace app
