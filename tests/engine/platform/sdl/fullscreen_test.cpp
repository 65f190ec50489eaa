// Full screen on a display without a window manager (xvfb-run starts none): the picture
// must cover the whole screen, not the corner the window had, and coming back must give
// the window its old size. A cropped picture reads black where the window does not reach.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/platform/sdl/window.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Lets the display settle, then draws a frame as the game does (the scene pass sets the
// viewport to the drawable) with the whole drawable painted red over it, and reads back
// the pixel at its far corner (the last one a cropped picture would lose).
bool far_corner_is_red(wb::sdl::Window& window, wb::Renderer& renderer, wb::Painter& painter,
                       int& width, int& height) {
  wb::World empty;
  for (int i = 0; i < 4; ++i) {
    SDL_PumpEvents();
    SDL_Delay(10);
    window.swap();
  }
  window.drawable_size(width, height);
  // Twice: the driver may take a frame to follow the new size.
  for (int i = 0; i < 2; ++i) {
    renderer.draw_scene(empty, width, height);
    painter.begin(width, height);
    painter.rect({0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)},
                 {1.0f, 0.0f, 0.0f, 1.0f});
    painter.flush();
    if (i == 0) {
      window.swap();
    }
  }
  std::vector<std::uint8_t> rgba = wb::Renderer::read_pixels(width, height);
  const std::size_t far = (static_cast<std::size_t>(height - 2) * width + (width - 2)) * 4;
  return rgba.size() > far + 2 && rgba[far] > 200 && rgba[far + 1] < 50 && rgba[far + 2] < 50;
}

TEST(FullScreen, WithoutAWindowManagerThePictureCoversTheScreenAndComesBackWhole) {
  wb::sdl::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.multisample = false;
  std::string error;
  std::unique_ptr<wb::sdl::Window> window = wb::sdl::Window::open(options, error);
  if (!window) {
    GTEST_SKIP() << "no display (run under xvfb-run): " << error;
  }
  std::unique_ptr<wb::Renderer> renderer = wb::Renderer::create(window->es(), error);
  ASSERT_TRUE(renderer) << error;
  std::unique_ptr<wb::Painter> painter = wb::Painter::create(window->es(), error);
  ASSERT_TRUE(painter) << error;
  SDL_Rect screen{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
  ASSERT_GT(screen.w, kWidth) << "the test needs a screen larger than its window";

  int w = 0, h = 0;
  window->toggle_fullscreen();
  EXPECT_TRUE(far_corner_is_red(*window, *renderer, *painter, w, h))
      << "full screen " << w << "x" << h;
  EXPECT_EQ(w, screen.w);
  EXPECT_EQ(h, screen.h);

  window->toggle_fullscreen();
  EXPECT_TRUE(far_corner_is_red(*window, *renderer, *painter, w, h))
      << "windowed " << w << "x" << h;
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
}

}  // namespace
