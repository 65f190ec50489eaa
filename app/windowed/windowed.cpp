// The windowed face: the run (app/driver/run.hpp) with the SDL2 backend's window and devices
// (engine/platform/sdl) as its first input source, the OpenGL renderer as its presenter
// (the scene, the UI, the world's ads), the in-game console over both, the gamepad's rumble
// and the sound device. The frame is one-way: input goes in as actions (engine/input), the
// world's frame does all the work, the draw only reads.
//
// The environment picks the window: WB_WINDOW_SIZE=WIDTHxHEIGHT its first size, WB_GLES=1
// OpenGL ES 3.0, WB_MULTISAMPLE=0 no anti-aliasing (=1 anti-aliasing on a software
// rasterizer too), WB_INSTANCING=0 one draw call per part.

#include "app/windowed/windowed.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/console.hpp"
#include "app/driver/run.hpp"
#include "app/windowed/host_loop.hpp"
#include "app/windowed/window_input.hpp"
#include "app/windowed/window_presenter.hpp"
#include "engine/audio/audio.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/sdl/audio_device.hpp"
#include "engine/platform/sdl/devices.hpp"
#include "engine/platform/sdl/window.hpp"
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
  } else if (msaa && *msaa == '1') {
    o.multisample_in_software = true;
  }
  return o;
}

// The scene's resolution: following the frame time in play, fixed at the full size in
// automated runs (screenshots and tests are the same on every machine) unless
// WB_RESOLUTION_SCALE says otherwise: a share of the window (0.5 to 1), or "follow".
wb::ResolutionScale resolution_scale(const Run& run) {
  const char* asked = std::getenv("WB_RESOLUTION_SCALE");
  if (asked && std::string_view(asked) == "follow") {
    return wb::ResolutionScale::following();
  }
  if (asked && *asked) {
    char* end = nullptr;
    const float share = std::strtof(asked, &end);
    if (end && *end == '\0' && share >= wb::ResolutionScale::kLowest && share <= 1.0f) {
      return wb::ResolutionScale::fixed(share);
    }
    wb::log_warning("WB_RESOLUTION_SCALE: expected a share from 0.5 to 1 or 'follow', found '{}'",
                    asked);
  }
  return run.automated() ? wb::ResolutionScale::fixed(1.0f) : wb::ResolutionScale::following();
}

// Everything a windowed run holds, on the heap: a browser calls the turns back after the
// call that set them up has returned, so nothing they use may live on its stack. Members go
// in reverse: the sound device stops mixing before the world goes.
struct WindowedGame {
  std::unique_ptr<Run> run;
  std::unique_ptr<wb::sdl::Window> window;
  std::unique_ptr<wb::Renderer> renderer;
  std::unique_ptr<wb::Painter> painter;
  std::unique_ptr<CommandInterpreter> commands;
  std::unique_ptr<Console> console;
  wb::sdl::Devices devices;
  std::unique_ptr<WindowInput> input;
  std::unique_ptr<WindowPresenter> presenter;
  std::unique_ptr<wb::sdl::AudioDevice> sound;
  wb::PlatformServices* services = nullptr;
  wb::UiSystem* ui = nullptr;

  ~WindowedGame() {
    if (services) {
      services->set_vibration_handler({});
    }
    if (ui) {
      ui->set_text_measure(nullptr);  // the painter goes before the world
    }
  }
};

std::unique_ptr<WindowedGame> open_windowed(const Options& options, std::string& reason) {
  auto game = std::make_unique<WindowedGame>();
  game->run = Run::open(options, Face::window, reason);
  if (!game->run) {
    return nullptr;
  }
  Run& run = *game->run;
  game->window = wb::sdl::Window::open(window_options(run), reason);
  if (!game->window) {
    reason = "cannot open a window (" + reason + "); use --headless to run without one";
    return nullptr;
  }
  game->renderer = wb::Renderer::create(game->window->es(), reason);
  game->painter = game->renderer ? wb::Painter::create(game->window->es(), reason) : nullptr;
  if (!game->renderer || !game->painter) {
    reason = "the renderer could not start: " + reason;
    return nullptr;
  }
  if (const char* instancing = std::getenv("WB_INSTANCING"); instancing && *instancing == '0') {
    game->renderer->set_instancing(false);
  }
  game->renderer->set_resolution(resolution_scale(run));

  wb::World& world = run.world();
  // The frame lays the UI's text out with the font that draws it.
  game->ui = world.system<wb::UiSystem>();
  if (game->ui) {
    game->ui->set_text_measure(game->painter.get());
  }
  // The console shares the runner's commands; the game runs on while its lines do, so
  // what `frames` and `wait` ask for has passed by the time the next line is typed.
  game->commands = run.session().commands("console", run.options());
  game->console = std::make_unique<Console>(*game->commands);
  game->commands->set_output(
      [console = game->console.get()](std::string_view line) { console->print(line); });

  game->input =
      std::make_unique<WindowInput>(run.driver(), *game->window, game->devices, *game->console);
  game->presenter = std::make_unique<WindowPresenter>(
      *game->window, *game->renderer, *game->painter, *game->console, run.options().screenshot,
      run.automated() || run.scripted());
  run.driver().add_source(*game->input, Driver::Place::first);
  run.driver().set_presenter(game->presenter.get());

  // The device services of a desktop player: vibration rumbles the gamepad, and allowed
  // addresses (the store page) open in the browser, except in automated runs.
  game->services = world.system<wb::PlatformServices>();
  if (game->services) {
    game->services->set_vibration_handler([devices = &game->devices]() { devices->rumble(); });
    game->services->set_system_opener_enabled(!run.automated());
  }
  // Sound plays in the window; automated runs (tests, screenshots) stay silent and log
  // their sounds as the runner does.
  if (wb::Audio* audio = world.system<wb::Audio>(); audio && !run.automated()) {
    game->sound = wb::sdl::AudioDevice::open(*audio);
  }
  return game;
}

}  // namespace

int run_windowed(const Options& options) {
  std::string reason;
  std::unique_ptr<WindowedGame> game = open_windowed(options, reason);
  if (!game) {
    return fail(reason);
  }
  Driver& driver = game->run->driver();
  return run_host_loop(driver, std::shared_ptr<void>(std::move(game)));
}

}  // namespace app
