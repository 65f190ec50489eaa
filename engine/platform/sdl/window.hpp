#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0 where
// that is what the platform offers), vsync, high-DPI aware, resizable.
//
// Main thread only. SDL's video part is started by open() and shut down when the window
// goes. Its events are the devices' (devices.hpp).

#include <memory>
#include <string>

#include "engine/platform/sdl/devices.hpp"

struct SDL_Window;

namespace wb::sdl {

struct WindowOptions {
  std::string title = "wildbite";
  int width = 1280;  // in screen points; the drawable may have more pixels (high DPI)
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // tests and screenshots: render without showing the window
  bool vsync = true;
  // 4x anti-aliasing where the GPU offers it cheaply: not on a software rasterizer
  // (llvmpipe and its kind), which pays for every sample with the processor, unless
  // `multisample_in_software` (WB_MULTISAMPLE=1 for the windowed game).
  bool multisample = true;
  bool multisample_in_software = false;
  // Ask for OpenGL ES 3.0 first (the phone's API; the shaders are checked on the desktop
  // this way). Also set by the environment variable WB_GLES=1.
  bool prefer_es = false;
};

class Window {
 public:
  // nullptr with `error` set when there is no display or no suitable OpenGL.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // Window points and drawable pixels, the two sizes a pointer position is scaled between.
  PointerSpace pointer_space() const;
  // The GL context is OpenGL ES (shaders then take the ES version line).
  bool es() const { return es_; }
  // Size in pixels of what is drawn (larger than the window size on high-DPI screens).
  void drawable_size(int& width, int& height) const;
  // Size in screen points, the unit of mouse events.
  void window_size(int& width, int& height) const;
  void swap();
  void toggle_fullscreen();
  bool fullscreen() const { return fullscreen_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = false;
  bool fullscreen_ = false;
  // Where the window stood before it went full screen, to come back to.
  int windowed_x_ = 0, windowed_y_ = 0, windowed_w_ = 0, windowed_h_ = 0;
};

}  // namespace wb::sdl
