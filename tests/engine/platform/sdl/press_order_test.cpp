// The order of a frame's presses through the SDL backend, the whole way a player's are
// taken: a mouse click and a key pushed onto SDL's queue, pumped by the windowed face's
// devices into the run's input port, run at the start of the driver's next frame before any
// behaviour's step (the same without SDL: tests/engine/input/press_order_test.cpp). Needs a
// display for the window (run under xvfb-run); skips without one.

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/commands.hpp"
#include "app/console.hpp"
#include "app/driver/driver.hpp"
#include "app/windowed/window_input.hpp"
#include "engine/platform/sdl/devices.hpp"
#include "engine/platform/sdl/window.hpp"
#include "tests/engine/input/press_order_world.hpp"

namespace wb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

void push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(PressOrderThroughSdl, AClickAndAKeyRunAtTheStartOfTheNextFrameBeforeTheBehaviours) {
  sdl::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.multisample = false;
  std::string error;
  std::unique_ptr<sdl::Window> window = sdl::Window::open(options, error);
  if (!window) {
    GTEST_SKIP() << "no display (run under xvfb-run): " << error;
  }
  PressOrderWorld w;
  sdl::Devices devices;
  app::CommandInterpreter commands(w.world, w.types, "console");
  app::Console console(commands);
  app::Driver driver(w.world, app::FrameClock::fixed(1.0 / 60.0));
  app::WindowInput input(driver, *window, devices, console);
  driver.add_source(input);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the window queued as it opened

  // The window's points are its pixels here, so the click lands where the UI lays out.
  const sdl::PointerSpace space = window->pointer_space();
  ASSERT_EQ(space.window_width, space.drawable_width);
  const Vec2 at = w.tap_point() * static_cast<float>(space.drawable_width) / 1280.0f;
  SDL_Event click{};
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = static_cast<int>(at.x);
  click.button.y = static_cast<int>(at.y);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    click.type = type;
    push(click);
  }
  SDL_Event key{};
  key.key.keysym.scancode = SDL_SCANCODE_Q;
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    key.type = type;
    push(key);
  }
  EXPECT_THAT(w.journal->lines, IsEmpty());
  ASSERT_TRUE(driver.turn());
  EXPECT_THAT(w.journal->lines, ElementsAre("tap", "dash", "frame"));
}

}  // namespace
}  // namespace wb::test
