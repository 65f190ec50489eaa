#pragma once
// A hidden window with a renderer and a painter, the stage of every picture test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/platform/sdl/window.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"

namespace wb::test {

struct Offscreen {
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Painter> painter;
};

enum class OffscreenResult { ready, no_display, failed };

// Opens a hidden width × height window without vsync or multisampling, so pictures are the
// same on every run. no_display when there is no display to open it on (run under
// xvfb-run); failed, with `error`, when the renderer or the painter cannot be made.
inline OffscreenResult open_offscreen(int width, int height, Offscreen& out, std::string& error) {
  sdl::WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.vsync = false;
  options.multisample = false;
  out.window = sdl::Window::open(options, error);
  if (!out.window) {
    return OffscreenResult::no_display;
  }
  out.renderer = Renderer::create(out.window->es(), error);
  if (!out.renderer) {
    return OffscreenResult::failed;
  }
  out.painter = Painter::create(out.window->es(), error);
  return out.painter ? OffscreenResult::ready : OffscreenResult::failed;
}

// The fixture of the picture tests: SetUp of a derived fixture calls open_window() first
// and returns when the test was skipped (no display) or failed.
class PictureTest : public ::testing::Test {
 protected:
  void open_window(int width, int height) {
    std::string error;
    Offscreen screen;
    OffscreenResult opened = open_offscreen(width, height, screen, error);
    if (opened == OffscreenResult::no_display) {
      GTEST_SKIP() << "no display for the picture test (run it under xvfb-run): " << error;
    }
    ASSERT_EQ(opened, OffscreenResult::ready) << error;
    window_ = std::move(screen.window);
    renderer_ = std::move(screen.renderer);
    painter_ = std::move(screen.painter);
  }
  bool window_ready() const { return !IsSkipped() && !HasFatalFailure(); }

  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Painter> painter_;
};

// A picture test of the game over the repository's content (WB_SOURCE_DIR), with a data
// folder of its own, named after the test and the process, that goes when the test ends.
class ContentPictureTest : public PictureTest {
 protected:
  void open_game_window(int width, int height, const std::string& folder_name) {
    open_window(width, height);
    if (!window_ready()) {
      return;
    }
    const char* source = std::getenv("WB_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    content_ = std::filesystem::path(source) / "content";
    data_ =
        std::filesystem::temp_directory_path() / (folder_name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!data_.empty()) {
      std::filesystem::remove_all(data_, ec);
    }
  }

  std::filesystem::path content_, data_;
};

}  // namespace wb::test
