// The windowed face: the run (app/driver/run.hpp) with the SDL2 backend's window and devices
// (engine/platform/sdl) as its first input source, the OpenGL renderer as its presenter,
// the in-game console over both, the full-screen ad view, the gamepad's rumble and the
// sound device. The frame is one-way: input goes in as actions (engine/input), the world's
// frame does all the work, the draw only reads.
//
// The environment picks the window: WB_WINDOW_SIZE=WIDTHxHEIGHT its first size, WB_GLES=1
// OpenGL ES 3.0, WB_MULTISAMPLE=0 no anti-aliasing, WB_INSTANCING=0 one draw call per part.

#include "app/windowed/windowed.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/console.hpp"
#include "app/driver/run.hpp"
#include "app/windowed/window_input.hpp"
#include "app/windowed/window_presenter.hpp"
#include "engine/audio/audio.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/sdl/audio_device.hpp"
#include "engine/platform/sdl/devices.hpp"
#include "engine/platform/sdl/window.hpp"
#include "engine/render/ad_view.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "wildbite: %s\n", message.c_str());
  return 1;
}

// The window as the environment and the run ask for it.
wb::sdl::WindowOptions window_options(const Run& run) {
  wb::sdl::WindowOptions o;
  const char* size = std::getenv("WB_WINDOW_SIZE");
  int w = 0, h = 0;
  if (size && std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 160 && h >= 120 && w <= 7680 &&
      h <= 4320) {
    o.width = w;
    o.height = h;
  }
  // A replay runs in a window of the tape's screen size.
  if (const InputTape* replay = run.replay()) {
    o.width = replay->screen_width;
    o.height = replay->screen_height;
  }
  o.vsync = !run.automated();
  if (const char* msaa = std::getenv("WB_MULTISAMPLE"); msaa && *msaa == '0') {
    o.multisample = false;
  }
  return o;
}

}  // namespace

int run_windowed(const Options& options) {
  std::string reason;
  std::unique_ptr<Run> run = Run::open(options, Face::window, reason);
  if (!run) {
    return fail(reason);
  }
  std::unique_ptr<wb::sdl::Window> window = wb::sdl::Window::open(window_options(*run), reason);
  if (!window) {
    return fail("cannot open a window (" + reason + "); use --headless to run without one");
  }
  std::unique_ptr<wb::Renderer> renderer = wb::Renderer::create(window->es(), reason);
  std::unique_ptr<wb::Painter> painter =
      renderer ? wb::Painter::create(window->es(), reason) : nullptr;
  if (!renderer || !painter) {
    return fail("the renderer could not start: " + reason);
  }
  if (const char* instancing = std::getenv("WB_INSTANCING"); instancing && *instancing == '0') {
    renderer->set_instancing(false);
  }

  wb::World& world = run->world();
  // The frame lays the UI's text out with the font that draws it.
  auto* ui = world.system<wb::UiSystem>();
  if (ui) {
    ui->set_text_measure(painter.get());
  }
  auto& ads = static_cast<wb::AdView&>(
      world.add_system(std::unique_ptr<wb::AdSurface>(std::make_unique<wb::AdView>())));
  // The console shares the runner's commands; the game runs on while its lines do, so
  // what `frames` and `wait` ask for has passed by the time the next line is typed.
  std::unique_ptr<CommandInterpreter> commands = run->session().commands("console", run->options());
  Console console(*commands);
  commands->set_output([&console](std::string_view line) { console.print(line); });

  wb::sdl::Devices devices;
  WindowInput input(run->driver(), *window, devices, console);
  WindowPresenter presenter(*window, *renderer, *painter, ads, console, run->options().screenshot,
                            run->automated() || run->scripted());
  run->driver().add_source(input, Driver::Place::first);
  run->driver().set_presenter(&presenter);

  // The device services of a desktop player: vibration rumbles the gamepad, and allowed
  // addresses (the store page) open in the browser, except in automated runs.
  auto* services = world.system<wb::PlatformServices>();
  if (services) {
    services->set_vibration_handler([&devices]() { devices.rumble(); });
    services->set_system_opener_enabled(!run->automated());
  }
  // Sound plays in the window; automated runs (tests, screenshots) stay silent and log
  // their sounds as the runner does. The device stops mixing before the world goes.
  std::unique_ptr<wb::sdl::AudioDevice> sound;
  if (wb::Audio* audio = world.system<wb::Audio>(); audio && !run->automated()) {
    sound = wb::sdl::AudioDevice::open(*audio);
  }

  const int code = run_to_end(run->driver());
  if (services) {
    services->set_vibration_handler({});
  }
  if (ui) {
    ui->set_text_measure(nullptr);  // the painter goes before the world
  }
  return code;
}

}  // namespace app
