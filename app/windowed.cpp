// The windowed face: an SDL2 window, the OpenGL renderer, mouse, touch, keyboard and
// gamepad input, the in-game console and the full-screen ad view, over the same start-up as
// the headless runner.
//
// The window is one face of the run (app/driver/run.hpp): its devices are the first input
// source of each turn (events into actions, the console and the window itself; the held
// gamepad axes), and it presents what each frame left. The frame is one-way: input goes in
// as actions (engine/input), the world's frame does all the work, the draw only reads.

#include "app/windowed.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/input_port.hpp"
#include "app/commands.hpp"
#include "app/console.hpp"
#include "app/driver/run.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/render/ad_view.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {

namespace {

using wb::Vec2;
using Clock = std::chrono::steady_clock;

// Touch fingers get small pointer numbers of their own; the mouse is pointer 0.
class FingerIds {
 public:
  // A finger gets the next number at first sight and keeps it until dropped. Numbers are not used
  // again, so a finger put down after a lift counts as a new pointer.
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

// The window's key codes by our names (engine/input/input_names.hpp).
std::optional<wb::Key> key_of(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<wb::Key>(static_cast<int>(wb::Key::a) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<wb::Key>(static_cast<int>(wb::Key::digit_0) + 1 + (code - SDL_SCANCODE_1));
  }
  switch (code) {
    case SDL_SCANCODE_0:
      return wb::Key::digit_0;
    case SDL_SCANCODE_LEFT:
      return wb::Key::left;
    case SDL_SCANCODE_RIGHT:
      return wb::Key::right;
    case SDL_SCANCODE_UP:
      return wb::Key::up;
    case SDL_SCANCODE_DOWN:
      return wb::Key::down;
    case SDL_SCANCODE_SPACE:
      return wb::Key::space;
    case SDL_SCANCODE_ESCAPE:
      return wb::Key::escape;
    case SDL_SCANCODE_RETURN:
      return wb::Key::enter;
    case SDL_SCANCODE_TAB:
      return wb::Key::tab;
    case SDL_SCANCODE_BACKSPACE:
      return wb::Key::backspace;
    case SDL_SCANCODE_LSHIFT:
      return wb::Key::left_shift;
    case SDL_SCANCODE_RSHIFT:
      return wb::Key::right_shift;
    case SDL_SCANCODE_LCTRL:
      return wb::Key::left_ctrl;
    case SDL_SCANCODE_RCTRL:
      return wb::Key::right_ctrl;
    case SDL_SCANCODE_LALT:
      return wb::Key::left_alt;
    case SDL_SCANCODE_RALT:
      return wb::Key::right_alt;
    case SDL_SCANCODE_AC_BACK:
      return wb::Key::back;
    default:
      return std::nullopt;
  }
}

std::optional<wb::PadButton> pad_button_of(Uint8 button) {
  switch (static_cast<SDL_GameControllerButton>(button)) {
    case SDL_CONTROLLER_BUTTON_A:
      return wb::PadButton::a;
    case SDL_CONTROLLER_BUTTON_B:
      return wb::PadButton::b;
    case SDL_CONTROLLER_BUTTON_X:
      return wb::PadButton::x;
    case SDL_CONTROLLER_BUTTON_Y:
      return wb::PadButton::y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return wb::PadButton::back;
    case SDL_CONTROLLER_BUTTON_START:
      return wb::PadButton::start;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return wb::PadButton::guide;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return wb::PadButton::left_shoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return wb::PadButton::right_shoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return wb::PadButton::left_stick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return wb::PadButton::right_stick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return wb::PadButton::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return wb::PadButton::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return wb::PadButton::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return wb::PadButton::dpad_right;
    default:
      return std::nullopt;
  }
}

constexpr std::pair<SDL_GameControllerAxis, wb::PadAxis> kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, wb::PadAxis::left_x},
    {SDL_CONTROLLER_AXIS_LEFTY, wb::PadAxis::left_y},
    {SDL_CONTROLLER_AXIS_RIGHTX, wb::PadAxis::right_x},
    {SDL_CONTROLLER_AXIS_RIGHTY, wb::PadAxis::right_y},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, wb::PadAxis::left_trigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, wb::PadAxis::right_trigger},
};

// The window's size from WB_WINDOW_SIZE=WIDTHxHEIGHT, when it is a sensible one.
void read_window_size(wb::WindowOptions& window_options) {
  const char* size = std::getenv("WB_WINDOW_SIZE");
  int w = 0, h = 0;
  if (size && std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 160 && h >= 120 && w <= 7680 &&
      h <= 4320) {
    window_options.width = w;
    window_options.height = h;
  }
}

// The game in its window: its devices feed the run, and it shows each frame.
class WindowedGame final : public InputSource, public Presenter {
 public:
  WindowedGame(Run& run, wb::Window& window, wb::Renderer& renderer, wb::Painter& painter)
      : options_(run.options()),
        driver_(run.driver()),
        world_(run.world()),
        window_(window),
        renderer_(renderer),
        painter_(painter),
        automated_(options_.frames.has_value() || !options_.screenshot.empty()),
        ads_(static_cast<wb::AdView&>(
            world_.add_system(std::unique_ptr<wb::AdSurface>(std::make_unique<wb::AdView>())))),
        input_(*world_.system<wb::InputActions>()),
        port_(driver_.input()),
        commands_(run.session().commands("console", options_)),
        console_(*commands_),
        report_frames_(automated_ || run.scripted()) {
    // The console shares the runner's commands; the game runs on while its lines do, so
    // what `frames` and `wait` ask for has passed by the time the next line is typed.
    commands_->set_output([this](std::string_view line) { console_.print(line); });
    // The device services of a desktop player: vibration rumbles the gamepad, and allowed
    // addresses (the store page) open in the browser, except in automated runs.
    if (auto* services = world_.system<wb::PlatformServices>()) {
      services->set_vibration_handler([this]() {
        if (pad_) {
          SDL_GameControllerRumble(pad_, 0x6000, 0xC000, 250);
        }
      });
      services->set_system_opener_enabled(!automated_);
    }
    // Sound plays in the window; automated runs (tests, screenshots) stay silent and log
    // their sounds as the runner does.
    if (wb::Audio* audio = world_.system<wb::Audio>(); audio && !automated_) {
      sound_ = wb::AudioDevice::open(*audio);
    }
    update_screen();
    driver_.add_source(*this, Driver::Place::first);
    driver_.set_presenter(this);
  }

  ~WindowedGame() override {
    // The vibration handler refers to this game, which goes before the world does.
    if (auto* services = world_.system<wb::PlatformServices>()) {
      services->set_vibration_handler({});
    }
    if (pad_) {
      SDL_GameControllerClose(pad_);
    }
  }

  // The window's devices, before each frame: its events into actions (the console and the
  // window itself first), then the held gamepad axes. False once the window is closed.
  bool feed(Driver& driver) override {
    (void)driver;
    poll_events();
    hold_input();
    commands_->take_frames_asked();
    return open_;
  }

  void present(const wb::World& world) override {
    draw(world);
    window_.swap();
  }

  // The last picture (--screenshot) and the frame-time line of automated and scripted runs.
  bool finish(const wb::World& world, const RunStats& stats) override {
    bool saved = true;
    if (!options_.screenshot.empty()) {
      draw(world);
      saved = save_screenshot();
    }
    if (report_frames_) {
      report_frame_time(stats);
    }
    return saved;
  }

 private:
  // The UI is laid out for the drawable's size, set before anything routes a pointer or
  // runs a frame, so the frame and the draw agree on the screen.
  void update_screen() {
    window_.drawable_size(width_, height_);
    driver_.set_screen(width_, height_);
  }
  // --- event polling into actions ------------------------------------------------------
  void poll_events() {
    update_screen();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          open_ = false;
          break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
          suspend();
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          resume();
          break;
        case SDL_WINDOWEVENT:
          window_event(e.window);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            Vec2 p = to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            e.type == SDL_MOUSEBUTTONDOWN ? port_.pointer_down(p, 0) : port_.pointer_up(p, 0);
          }
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) {
            port_.pointer_move(
                to_pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
          finger_event(e.type, e.tfinger);
          break;
        case SDL_TEXTINPUT:
          if (console_.is_open()) {
            console_.type(e.text.text);
          }
          break;
        case SDL_KEYDOWN:
          key_down(e.key);
          break;
        case SDL_KEYUP:
          if (std::optional<wb::Key> key = key_of(e.key.keysym.scancode)) {
            port_.key(*key, false);
          }
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          if (std::optional<wb::PadButton> b = pad_button_of(e.cbutton.button);
              b && (e.type == SDL_CONTROLLERBUTTONUP || playing())) {
            port_.pad_button(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
          }
          break;
        case SDL_CONTROLLERDEVICEADDED:
          if (!pad_) {
            pad_ = SDL_GameControllerOpen(e.cdevice.which);
          }
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (pad_ && SDL_GameControllerGetJoystick(pad_) &&
              SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
            input_.release_all();
          }
          break;
        default:
          break;
      }
    }
  }

  void window_event(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST || e.event == SDL_WINDOWEVENT_MINIMIZED) {
      suspend();
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.event == SDL_WINDOWEVENT_RESTORED) {
      resume();
    } else if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      update_screen();
    }
  }

  void finger_event(Uint32 type, const SDL_TouchFingerEvent& f) {
    Vec2 p(f.x * static_cast<float>(width_), f.y * static_cast<float>(height_));
    int id = fingers_.get(f.fingerId);
    if (type == SDL_FINGERDOWN) {
      port_.pointer_down(p, id);
    } else if (type == SDL_FINGERMOTION) {
      port_.pointer_move(p, id);
    } else {
      port_.pointer_up(p, id);
      fingers_.drop(f.fingerId);
    }
  }

  // The window's own keys (console, full screen) first; then, unless the console has the
  // keyboard, the key goes to the actions.
  void key_down(const SDL_KeyboardEvent& e) {
    SDL_Scancode key = e.keysym.scancode;
    if (key == SDL_SCANCODE_GRAVE) {
      console_.toggle();
      if (console_.is_open()) {
        input_.release_all();
        SDL_StartTextInput();
      } else {
        SDL_StopTextInput();
      }
      return;
    }
    if (key == SDL_SCANCODE_F11 || (key == SDL_SCANCODE_RETURN && (e.keysym.mod & KMOD_ALT))) {
      window_.toggle_fullscreen();
      return;
    }
    if (console_.is_open()) {
      console_key(key);
      return;
    }
    if (e.repeat || suspended_) {
      return;
    }
    if (std::optional<wb::Key> k = key_of(key)) {
      port_.key(*k, true);
    }
  }

  void console_key(SDL_Scancode key) {
    if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
      console_.submit();
    } else if (key == SDL_SCANCODE_BACKSPACE) {
      console_.backspace();
    } else if (key == SDL_SCANCODE_UP) {
      console_.history_up();
    } else if (key == SDL_SCANCODE_DOWN) {
      console_.history_down();
    } else if (key == SDL_SCANCODE_PAGEUP) {
      console_.page_up();
    } else if (key == SDL_SCANCODE_PAGEDOWN) {
      console_.page_down();
    } else if (key == SDL_SCANCODE_ESCAPE) {
      console_.close();
      SDL_StopTextInput();
    }
  }

  Vec2 to_pixels(float x, float y) const {
    int ww = 1, wh = 1;
    window_.window_size(ww, wh);
    return Vec2(x * static_cast<float>(width_) / static_cast<float>(std::max(ww, 1)),
                y * static_cast<float>(height_) / static_cast<float>(std::max(wh, 1)));
  }

  // The game has the controls: neither the console nor the background has them.
  bool playing() const { return !console_.is_open() && !suspended_; }

  // --- held input ----------------------------------------------------------------------
  // Gamepad axes are read as they stand each frame (sticks, triggers).
  void hold_input() {
    if (!pad_ || !playing()) {
      return;
    }
    for (const auto& [sdl_axis, axis] : kPadAxes) {
      port_.pad_axis(axis,
                     static_cast<float>(SDL_GameControllerGetAxis(pad_, sdl_axis)) / 32767.0f);
    }
  }

  // Focus and background: game time stands still and resumes where it was. Runs on the
  // fixed frame time (recorded, replayed, automated) go on, so that they play as recorded.
  void suspend() {
    if (suspended_ || driver_.clock().is_fixed()) {
      return;
    }
    suspended_ = true;
    input_.release_all();
    if (auto* services = world_.system<wb::PlatformServices>()) {
      services->set_in_background(true);
    }
  }

  // A level in play opens its pause panel, so the player is not dropped into a fight.
  void resume() {
    if (!suspended_) {
      return;
    }
    suspended_ = false;
    driver_.clock().restart();  // the time spent away is not a frame of the game
    if (auto* services = world_.system<wb::PlatformServices>()) {
      services->set_in_background(false);
    }
  }

  // --- presenting ----------------------------------------------------------------------
  // Draws what the frame left, without changing it.
  void draw(const wb::World& world) {
    auto start = Clock::now();
    renderer_.draw_scene(world, width_, height_);
    painter_.begin(width_, height_);
    wb::draw_ui(world, painter_, width_, height_, &renderer_.view());
    ads_.draw(painter_, width_, height_);
    console_.draw(painter_, width_, height_);
    painter_.flush();
    draw_seconds_ += std::chrono::duration<double>(Clock::now() - start).count();
    drawn_.add(renderer_.stats(), painter_.stats());
  }

  // Writes the frame just drawn to --screenshot. False (with a line) when it cannot.
  bool save_screenshot() {
    std::vector<std::uint8_t> pixels = wb::Renderer::read_pixels(width_, height_);
    if (!wb::write_png(options_.screenshot, width_, height_, pixels)) {
      std::fprintf(stderr, "wildbite: cannot write the screenshot %s\n",
                   options_.screenshot.string().c_str());
      return false;
    }
    wb::log_info("screenshot {} ({}x{})", options_.screenshot.string(), width_, height_);
    return true;
  }

  // The frame time, then what a presented frame drew on average: its draw calls (the
  // scene's and the UI's), the scene's mesh parts, how many of them went in batches (one
  // instanced draw call each), the shadows, the parts and shadows left out as out of view,
  // and the UI's shapes.
  void report_frame_time(const RunStats& stats) const {
    if (stats.frames <= 0) {
      return;
    }
    double total = std::chrono::duration<double>(Clock::now() - stats.started).count();
    double n = static_cast<double>(stats.frames);
    double p = static_cast<double>(std::max<std::int64_t>(drawn_.presented, 1));
    auto per_frame = [p](std::int64_t sum) { return static_cast<double>(sum) / p; };
    std::printf(
        "frame time: %lld frames at %dx%d, %.2f ms per frame (update %.2f ms, draw %.2f ms), "
        "%.1f draw calls per frame (scene %.1f: %.1f parts, %.1f of them in %.1f batches, "
        "%.1f shadows, %.1f left out of view; UI %.1f: %.1f shapes), "
        "%.0f triangles\n",
        static_cast<long long>(stats.frames), width_, height_, total * 1000.0 / n,
        stats.update_seconds * 1000.0 / n, draw_seconds_ * 1000.0 / n,
        per_frame(drawn_.scene_draw_calls + drawn_.ui_draw_calls),
        per_frame(drawn_.scene_draw_calls), per_frame(drawn_.parts),
        per_frame(drawn_.batched_parts), per_frame(drawn_.batches), per_frame(drawn_.shadows),
        per_frame(drawn_.culled), per_frame(drawn_.ui_draw_calls), per_frame(drawn_.ui_shapes),
        per_frame(drawn_.triangles));
    std::fflush(stdout);
  }

  // What the presented frames drew, summed.
  struct Drawn {
    std::int64_t presented = 0;
    std::int64_t scene_draw_calls = 0, parts = 0, batches = 0, batched_parts = 0, shadows = 0,
                 culled = 0;
    std::int64_t ui_draw_calls = 0, ui_shapes = 0, triangles = 0;
    void add(const wb::RenderStats& scene, const wb::PainterStats& ui) {
      ++presented;
      scene_draw_calls += scene.draw_calls;
      parts += scene.parts;
      batches += scene.batches;
      batched_parts += scene.batched_parts;
      shadows += scene.shadows;
      culled += scene.culled;
      ui_draw_calls += ui.draw_calls;
      ui_shapes += ui.shapes;
      triangles += scene.triangles + ui.triangles;
    }
  };

  const Options& options_;
  Driver& driver_;
  wb::World& world_;
  wb::Window& window_;
  wb::Renderer& renderer_;
  wb::Painter& painter_;
  const bool automated_;
  wb::AdView& ads_;
  wb::InputActions& input_;
  // Device input goes through the port, so a run can be recorded (--record).
  InputPort& port_;
  std::unique_ptr<CommandInterpreter> commands_;
  Console console_;
  const bool report_frames_;
  SDL_GameController* pad_ = nullptr;
  FingerIds fingers_;
  int width_ = 0;
  int height_ = 0;
  bool open_ = true;
  bool suspended_ = false;
  double draw_seconds_ = 0.0;
  Drawn drawn_;
  // Last: the device stops mixing before anything else of the game goes.
  std::unique_ptr<wb::AudioDevice> sound_;
};

}  // namespace

int run_windowed(const Options& options) {
  std::string reason;
  std::unique_ptr<Run> run = Run::open(options, Face::window, reason);
  if (!run) {
    std::fprintf(stderr, "wildbite: %s\n", reason.c_str());
    return 1;
  }
  wb::WindowOptions window_options;
  read_window_size(window_options);
  // A replay runs in a window of the tape's screen size.
  if (const InputTape* replay = run->replay()) {
    window_options.width = replay->screen_width;
    window_options.height = replay->screen_height;
  }
  window_options.vsync = !(options.frames.has_value() || !options.screenshot.empty());
  if (const char* msaa = std::getenv("WB_MULTISAMPLE"); msaa && *msaa == '0') {
    window_options.multisample = false;
  }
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
  // WB_INSTANCING=0 draws every part on its own: the figure to compare batching against.
  if (const char* instancing = std::getenv("WB_INSTANCING"); instancing && *instancing == '0') {
    renderer->set_instancing(false);
  }
  WindowedGame game(*run, *window, *renderer, *painter);
  return run_to_end(run->driver());
}

}  // namespace app
