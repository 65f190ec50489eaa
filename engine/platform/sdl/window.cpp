#include "engine/platform/sdl/window.hpp"

// The context's few calls here (its version and name); in the browser, WebGL 2 declared as
// OpenGL ES 3.0.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstdlib>
#include <string_view>

#include "engine/log/log.hpp"
#include "sdl_calls.hpp"

namespace wb::sdl {

namespace {

// SDL counts the starts of each of its parts: the window's video part goes with it.
bool init_sdl(std::string& error) {
  if (!open_library(error)) {
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void quit_sdl() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The current context's GL_RENDERER names a software rasterizer (Mesa's llvmpipe, softpipe
// or swrast, SwiftShader): every pixel, and every sample of it, costs processor time.
bool software_rasterizer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view renderer = name ? name : "";
  for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
    if (renderer.find(software) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// One attempt at a window and context of the given profile.
bool try_open(const WindowOptions& options, bool es, bool multisample, SDL_Window*& window,
              SDL_GLContext& context) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, flags);
  if (!window) {
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  if (!init_sdl(error)) {
    return nullptr;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Desktop core profile first, then ES 3.0 (phones, some embedded desktops); each with
  // anti-aliasing, then without.
  bool prefer_es = options.prefer_es;
  if (const char* env = std::getenv("WB_GLES"); env && std::string_view(env) == "1") {
    prefer_es = true;
  }
  const bool desktop_first[4][2] = {{false, true}, {false, false}, {true, true}, {true, false}};
  const bool es_first[4][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
  bool es = false;
  for (const auto& a : prefer_es ? es_first : desktop_first) {
    if (a[1] && !options.multisample) {
      continue;
    }
    if (!try_open(options, a[0], a[1], window, context)) {
      continue;
    }
    if (a[1] && !options.multisample_in_software && software_rasterizer()) {
      // Four samples a pixel would cost about 2.5 times the frame: the next attempt of
      // the same profile is the one without.
      SDL_GL_DeleteContext(context);
      SDL_DestroyWindow(window);
      window = nullptr;
      context = nullptr;
      continue;
    }
    es = a[0];
    break;
  }
  if (!window) {
    error = SDL_GetError();
    quit_sdl();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->window_ = window;
  w->context_ = context;
  w->es_ = es;
  w->fullscreen_ = options.fullscreen;
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    log_debug("render: vsync not available ({})", SDL_GetError());
  }
  log_info("render: {} ({} shaders) on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
           es ? "GLSL ES 3.00" : "GLSL 3.30",
           reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

Window::~Window() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) {
    SDL_DestroyWindow(window_);
  }
  quit_sdl();
}

void Window::drawable_size(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::window_size(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}

PointerSpace Window::pointer_space() const {
  PointerSpace space;
  window_size(space.window_width, space.window_height);
  drawable_size(space.drawable_width, space.drawable_height);
  return space;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
}

void Window::toggle_fullscreen() {
  fullscreen_ = !fullscreen_;
  // Without a window manager nobody acts on the full-screen request: the window keeps its
  // size while SDL reports the display's, and the picture is drawn cropped. So the window
  // is first made borderless and as large as its display by itself, which needs no window
  // manager, and only then asked to be full screen; coming back undoes both.
  if (fullscreen_) {
    SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
    SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_TRUE);
  if (windowed_w_ > 0 && windowed_h_ > 0) {
    SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
    SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
  }
}

}  // namespace wb::sdl
