// The windowed face: an SDL2 window, the OpenGL renderer, mouse, touch, keyboard and
// gamepad input on the on-screen controls, the in-game console and the full-screen ad view,
// over the same start-up as the headless runner.

#include "app/windowed.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "app/console.hpp"
#include "app/session.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/render/ad_view.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_controls.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/render/window.hpp"

namespace app {

namespace {

using wb::Vec2;
using wb::Vec4;

// Touch fingers get small pointer numbers of their own; the mouse is pointer 0.
class FingerIds {
 public:
  int get(SDL_FingerID finger) {
    auto it = ids_.find(finger);
    if (it != ids_.end()) {
      return it->second;
    }
    int id = next_++;
    ids_[finger] = id;
    return id;
  }
  void drop(SDL_FingerID finger) { ids_.erase(finger); }

 private:
  std::map<SDL_FingerID, int> ids_;
  int next_ = 1;
};

float stick_value(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  return std::abs(v) < 0.2f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

using Clock = std::chrono::steady_clock;

}  // namespace

int run_windowed(const Options& options) {
  Session session;
  std::string reason;
  if (!session.open(options, reason)) {
    std::fprintf(stderr, "wildbite: %s\n", reason.c_str());
    return 1;
  }
  wb::World& world = session.world();

  wb::WindowOptions window_options;
  const bool automated = options.frames.has_value() || !options.screenshot.empty();
  if (const char* size = std::getenv("WB_WINDOW_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 160 && h >= 120 && w <= 7680 && h <= 4320) {
      window_options.width = w;
      window_options.height = h;
    }
  }
  window_options.vsync = !automated;
  std::string error;
  std::unique_ptr<wb::Window> window = wb::Window::open(window_options, error);
  if (!window) {
    std::fprintf(stderr, "wildbite: cannot open a window (%s); use --headless to run without one\n",
                 error.c_str());
    return 1;
  }
  std::unique_ptr<wb::Renderer> renderer = wb::Renderer::create(window->es(), error);
  std::unique_ptr<wb::Painter> painter =
      renderer ? wb::Painter::create(window->es(), error) : nullptr;
  if (!renderer || !painter) {
    std::fprintf(stderr, "wildbite: the renderer could not start: %s\n", error.c_str());
    return 1;
  }

  SDL_GameController* pad = nullptr;
  auto& ads = static_cast<wb::AdView&>(
      world.add_system(std::unique_ptr<wb::AdSurface>(std::make_unique<wb::AdView>())));
  wb::ScreenControls input(world, session.types(), &ads);
  // The device services of a desktop player: vibration rumbles the gamepad, and allowed
  // addresses (the store page) open in the browser, except in automated runs.
  if (auto* services = world.system<wb::PlatformServices>()) {
    services->set_vibration_handler([&pad]() {
      if (pad) {
        SDL_GameControllerRumble(pad, 0x6000, 0xC000, 250);
      }
    });
    services->set_system_opener_enabled(!automated);
  }
  // The handler refers to `pad`, which goes before the world does.
  struct ForgetRumble {
    wb::World& world;
    ~ForgetRumble() {
      if (auto* services = world.system<wb::PlatformServices>()) {
        services->set_vibration_handler({});
      }
    }
  } forget_rumble{world};
  FingerIds fingers;

  // The console shares the runner's commands; `frames N` typed there keeps drawing.
  CommandInterpreter commands(world, session.types(), "console");
  commands.set_frame_time(options.dt);
  if (wb::Content* content = session.content()) {
    commands.set_asset_lookup([content](std::string_view path) { return content->asset(path); });
  }
  Console console(commands);
  commands.set_output([&console](std::string_view line) { console.print(line); });

  int width = 0, height = 0;
  double update_seconds = 0.0, draw_seconds = 0.0;
  auto draw = [&]() {
    window->drawable_size(width, height);
    auto start = Clock::now();
    renderer->draw_scene(world, width, height);
    painter->begin(width, height);
    wb::draw_ui(world, *painter, width, height, &renderer->view());
    ads.draw(*painter, width, height);
    console.draw(*painter, width, height);
    painter->flush();
    draw_seconds += std::chrono::duration<double>(Clock::now() - start).count();
  };
  // Writes the frame just drawn to --screenshot. False (with a line) when it cannot.
  auto save_screenshot = [&]() {
    std::vector<std::uint8_t> pixels = wb::Renderer::read_pixels(width, height);
    if (!wb::write_png(options.screenshot, width, height, pixels)) {
      std::fprintf(stderr, "wildbite: cannot write the screenshot %s\n",
                   options.screenshot.string().c_str());
      return false;
    }
    wb::log_info("screenshot {} ({}x{})", options.screenshot.string(), width, height);
    return true;
  };
  auto step = [&](double seconds) {
    auto start = Clock::now();
    world.frame(seconds);
    update_seconds += std::chrono::duration<double>(Clock::now() - start).count();
  };
  commands.set_frame_runner([&](double seconds) {
    step(seconds);
    draw();
    window->swap();
    SDL_PumpEvents();
  });

  // Focus and background: game time stands still and resumes where it was.
  bool suspended = false;
  bool just_resumed = false;
  float saved_scale = 1.0f;
  auto suspend = [&]() {
    if (suspended || automated) {
      return;
    }
    suspended = true;
    saved_scale = world.time().scale();
    world.time().set_scale(0.0f);
    input.release_all();
    wb::log_info("game paused: the window is in the background");
  };
  auto resume = [&]() {
    if (!suspended) {
      return;
    }
    suspended = false;
    just_resumed = true;  // the time spent away is not a frame of the game
    world.time().set_scale(saved_scale);
    wb::log_info("game resumed");
  };

  auto to_pixels = [&](float x, float y) {
    int ww = 1, wh = 1;
    window->window_size(ww, wh);
    window->drawable_size(width, height);
    return Vec2(x * static_cast<float>(width) / static_cast<float>(std::max(ww, 1)),
                y * static_cast<float>(height) / static_cast<float>(std::max(wh, 1)));
  };

  // A script runs first, every frame of it drawn; with --screenshot the program then saves
  // the picture and ends with the script's exit code.
  if (!options.script.empty()) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.script != "-") {
      file.open(options.script);
      if (!file) {
        std::fprintf(stderr, "wildbite: cannot read the script %s\n", options.script.c_str());
        return 1;
      }
      in = &file;
    }
    CommandInterpreter script(world, session.types(),
                              options.script == "-" ? "stdin" : options.script);
    script.set_frame_time(options.dt);
    script.set_output([](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    });
    if (wb::Content* content = session.content()) {
      script.set_asset_lookup([content](std::string_view path) { return content->asset(path); });
    }
    script.set_frame_runner([&](double seconds) {
      step(seconds);
      draw();
      window->swap();
      SDL_PumpEvents();
    });
    script.run_frames(1);
    int code = script.run_script(*in);
    if (!options.screenshot.empty()) {
      draw();
      return save_screenshot() ? code : 1;
    }
    if (code != 0) {
      return code;
    }
  }

  const std::int64_t frame_limit =
      options.frames ? std::max<std::int64_t>(*options.frames, 1) : (automated ? 2 : -1);
  std::int64_t frame = 0;
  bool running = true;
  bool pad_attack = false, pad_fire = false, pad_back = false;
  auto last = Clock::now();
  auto started = last;

  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
          suspend();
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          resume();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
              e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            suspend();
          } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED) {
            resume();
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            // to_pixels also brings width and height up to date.
            Vec2 p = to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input.pointer_down(p, 0, width, height);
          }
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) {
            input.pointer_move(
                to_pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            input.pointer_up(
                to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0);
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          window->drawable_size(width, height);
          Vec2 p(e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height));
          int id = fingers.get(e.tfinger.fingerId);
          if (e.type == SDL_FINGERDOWN) {
            input.pointer_down(p, id, width, height);
          } else if (e.type == SDL_FINGERMOTION) {
            input.pointer_move(p, id);
          } else {
            input.pointer_up(p, id);
            fingers.drop(e.tfinger.fingerId);
          }
          break;
        }
        case SDL_TEXTINPUT:
          if (console.is_open()) {
            console.type(e.text.text);
          }
          break;
        case SDL_KEYDOWN: {
          SDL_Scancode key = e.key.keysym.scancode;
          if (key == SDL_SCANCODE_GRAVE) {
            console.toggle();
            if (console.is_open()) {
              input.release_all();
              SDL_StartTextInput();
            } else {
              SDL_StopTextInput();
            }
            break;
          }
          if (key == SDL_SCANCODE_F11 ||
              (key == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
            window->toggle_fullscreen();
            break;
          }
          if (console.is_open()) {
            if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
              console.submit();
            } else if (key == SDL_SCANCODE_BACKSPACE) {
              console.backspace();
            } else if (key == SDL_SCANCODE_UP) {
              console.history_up();
            } else if (key == SDL_SCANCODE_DOWN) {
              console.history_down();
            } else if (key == SDL_SCANCODE_ESCAPE) {
              console.close();
              SDL_StopTextInput();
            }
            break;
          }
          if (e.key.repeat) {
            break;
          }
          if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) {
            input.back();
          } else if (key == SDL_SCANCODE_SPACE) {
            input.attack();
          } else if (key == SDL_SCANCODE_F) {
            input.fire();
          }
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          if (!pad) {
            pad = SDL_GameControllerOpen(e.cdevice.which);
          }
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (pad && SDL_GameControllerGetJoystick(pad) &&
              SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
            input.release_all();
          }
          break;
        default:
          break;
      }
    }

    // Keys and gamepad held this frame.
    if (!console.is_open() && !suspended) {
      const Uint8* keys = SDL_GetKeyboardState(nullptr);
      float h = static_cast<float>((keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) -
                                   (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]));
      float v = static_cast<float>((keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W]) -
                                   (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S]));
      bool run = keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT];
      if (pad) {
        h += stick_value(pad, SDL_CONTROLLER_AXIS_LEFTX);
        v -= stick_value(pad, SDL_CONTROLLER_AXIS_LEFTY);
        h += static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
                                SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        v += static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) -
                                SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        run = run || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ||
              SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000;
        bool a = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
        bool f = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X) ||
                 SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B);
        bool back = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START) ||
                    SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_BACK);
        if (a && !pad_attack) {
          input.attack();
        }
        if (f && !pad_fire) {
          input.fire();
        }
        if (back && !pad_back) {
          input.back();
        }
        pad_attack = a;
        pad_fire = f;
        pad_back = back;
      }
      input.apply_axes(h, v);
      input.set_run(run);
    }

    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    if (just_resumed) {
      real = options.dt;
      just_resumed = false;
    }
    if (!suspended) {
      step(automated ? options.dt : real);
    }
    draw();
    ++frame;
    if (frame_limit > 0 && frame >= frame_limit) {
      if (!options.screenshot.empty() && !save_screenshot()) {
        return 1;
      }
      running = false;
    }
    window->swap();
    if (auto* services = world.system<wb::PlatformServices>();
        services && services->quit_requested()) {
      running = false;
    }
  }

  if (automated && frame > 0) {
    double total = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf(
        "frame time: %lld frames at %dx%d, %.2f ms per frame (update %.2f ms, draw %.2f ms, "
        "%d draws, %d triangles)\n",
        static_cast<long long>(frame), width, height, total * 1000.0 / static_cast<double>(frame),
        update_seconds * 1000.0 / static_cast<double>(frame),
        draw_seconds * 1000.0 / static_cast<double>(frame), renderer->stats().draws,
        renderer->stats().triangles);
    std::fflush(stdout);
  }
  if (pad) {
    SDL_GameControllerClose(pad);
  }
  return 0;
}

}  // namespace app
